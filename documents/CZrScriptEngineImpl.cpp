#include "documents/CZrScriptEngineImpl.h"

#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocument.h"

#include <QFile>
#include <QFileInfo>

namespace {

// How much of a line is read at once; a longer line is read on, piece by piece.
constexpr qint64 kLinePiece = 8191;

// Reads on to the end of the current line; false when the file fails meanwhile.
bool SkipRestOfLine(QFile& file)
{
    while (!file.atEnd()) {
        const QByteArray piece = file.readLine(kLinePiece + 1);
        if (piece.isEmpty())
            return file.error() == QFileDevice::NoError;
        if (piece.endsWith('\n'))
            return true;
    }
    return true;
}

} // namespace

bool CZrScriptEngineImpl::ReadScript(const CZrString& path, OdResBufPtr& chain, CZrString* error)
{
    QFile file(path.toQString());
    // Only a plain file is read: a named pipe nobody writes to would hold the
    // open for ever, and a device may never end.
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    OdResBufPtr first;
    OdResBufPtr last; // appending at the end keeps reading linear in the number of lines
    auto append = [&first, &last](const OdResBufPtr& item) {
        if (first.isNull())
            first = item;
        else
            last->setNext(item.get());
        last = item;
    };
    qint64 lineNumber = 0;
    while (!file.atEnd()) {
        ++lineNumber;
        QByteArray line = file.readLine(kLinePiece + 1);
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        bool lineEnds = line.endsWith('\n') || file.atEnd();
        if (line.startsWith(';')) {
            // A comment is skipped whole, however long: no part of it ever runs.
            if (!lineEnds && !SkipRestOfLine(file))
                return false;
            continue;
        }
        // A line is taken whole: were it cut, its rest would run as commands of
        // their own, even where it was the inside of a LISP string. Reading stops
        // as soon as the line is known to be too long, so memory stays bounded.
        const auto tooLong = [&line] { return line.size() > kMaxLineBytes + 2; }; // with its "\r\n"
        while (!lineEnds && !tooLong()) {
            const QByteArray piece = file.readLine(kLinePiece + 1);
            if (piece.isEmpty() && file.error() != QFileDevice::NoError)
                return false;
            line += piece;
            lineEnds = piece.isEmpty() || line.endsWith('\n') || file.atEnd();
        }
        while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
            line.chop(1);
        if (line.size() > kMaxLineBytes) {
            if (error)
                *error = CZrString(
                    QStringLiteral("Line %1 of the script %2 is longer than %3 bytes: the script was not run.")
                        .arg(lineNumber)
                        .arg(path.toQString())
                        .arg(kMaxLineBytes));
            return false;
        }
        while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r') || line.endsWith(' ')))
            line.chop(1);
        const QString text = QString::fromUtf8(line) + QLatin1Char('\n');
        append(OdResBuf::newRb(OdResBuf::kDxfText, CZrString(text).toOdString()));
    }
    if (!first.isNull())
        append(OdResBuf::newRb(OdResBuf::kRtNone));
    chain = first;
    return true;
}

bool CZrScriptEngineImpl::RunScript(const CZrString& path)
{
    m_lastPath = path;
    m_lastError = CZrString();
    OdResBufPtr chain;
    if (!ReadScript(path, chain, &m_lastError))
        return false;
    if (m_document && m_document->GetCommandContext() && !chain.isNull())
        m_document->GetCommandContext()->SetPendingChain(chain);
    return true;
}

bool CZrScriptEngineImpl::RunLastScript()
{
    if (m_lastPath.isEmpty())
        return true;
    return RunScript(m_lastPath);
}

bool CZrScriptEngineImpl::IsRunning() const
{
    return m_document && m_document->GetCommandContext() && m_document->GetCommandContext()->IsScriptRunning();
}

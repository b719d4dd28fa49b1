#include "documents/CZrScriptEngineImpl.h"

#include "platform/kernel/CZrCommandContext.h"
#include "platform/kernel/CZrDocument.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The longest piece of a line read at once; a longer line goes on as the next line.
constexpr qint64 kLineBuffer = 8191;

} // namespace

bool CZrScriptEngineImpl::ReadScript(const CZrString& path, OdResBufPtr& chain)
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
    bool inComment = false; // the rest of a comment line longer than one piece
    while (!file.atEnd()) {
        QByteArray line = file.readLine(kLineBuffer + 1);
        if (line.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        const bool lineEnds = line.endsWith('\n') || file.atEnd();
        if (inComment || line.startsWith(';')) {
            // A comment is skipped whole, however long: no part of it ever runs.
            inComment = !lineEnds;
            continue;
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
    OdResBufPtr chain;
    if (!ReadScript(path, chain))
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

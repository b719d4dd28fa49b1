/*
 * Appends command-window lines to a log file as plain text. The whole text is built from the HTML
 * entries before the file is opened, then written in one call and flushed.
 */
#include "app/CommandWindowLog.h"
#include "platform/win/PrivateFolders.h"
#include "shared/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocumentFragment>

bool AppendCommandWindowLog(const QString& folder, const QString& fileName, const std::vector<CZrString>& htmlLines,
                            QString* reason)
{
    if (folder.isEmpty() || htmlLines.empty())
        return false;
    // "../x/a.log" becomes "a.log". A name that ends in a slash comes out empty and gets the
    // default below.
    QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        name = QStringLiteral("output.log");
    if (!QDir(folder).exists() && !MakePrivateFolder(folder, reason))
        return false;
    QByteArray text;
    // A kept space (non-breaking on screen) is a plain one in the log.
    for (const CZrString& line : htmlLines) {
        text += QTextDocumentFragment::fromHtml(line.toQString())
                    .toPlainText()
                    .replace(QChar(0x00A0), QLatin1Char(' '))
                    .toUtf8() +
                '\n';
    }
    QFile file(QDir(folder).filePath(name));
    // Must be asked before open(), which creates a missing file.
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (reason)
            *reason = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
        return false;
    }
    // The log holds what the user typed: theirs alone, whatever the umask.
    if (!existed)
        MakePrivate(file);
    // The flush brings out errors of the buffered write, such as a full disk, while they can still
    // be reported.
    const bool written = file.write(text) == text.size() && file.flush();
    if (!written && reason)
        *reason = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(file.fileName()), file.errorString());
    // Closing resets the error text, so the reason has to be taken before this.
    file.close();
    return written;
}

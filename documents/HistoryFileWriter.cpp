/*
 * Saves text as UTF-8 through a QSaveFile, so the target is replaced only by commit(), after the
 * file is made private and fully written.
 */
#include "documents/HistoryFileWriter.h"
#include "shared/PrivateFiles.h"

#include <QSaveFile>

bool WriteHistoryFile(const QString& path, const QString& text)
{
    QSaveFile file(path);
    // The commands typed are the user's own.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) || !MakePrivate(file))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

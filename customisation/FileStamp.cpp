/*
 * Turns one stat call into a stamp of plain numbers, leaving the caller's stamp untouched on
 * failure.
 */
#include "customisation/FileStamp.h"

#include <QFile>

#include <sys/stat.h>

bool FileStampOf(const QString& path, FileStamp& stamp)
{
    struct stat status
    {};
    // stat follows symbolic links, so the stamp is that of the target.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.changed = qint64(status.st_ctim.tv_sec) * 1000000000 + status.st_ctim.tv_nsec;
    stamp.inode = qint64(status.st_ino);
    stamp.device = qint64(status.st_dev);
    return true;
}

#include "shared/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>

#include <sys/stat.h>

bool MakePrivate(QFileDevice& file)
{
    // On the open descriptor: the mode is exact whatever the umask took away,
    // and a QSaveFile's is its temporary file, renamed only when whole.
    const int descriptor = file.handle();
    return descriptor >= 0 && ::fchmod(descriptor, S_IRUSR | S_IWUSR) == 0;
}

bool MakeMissingFolders(const QString& path)
{
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(absolute).isDir())
        return true;
    // The first missing ancestor down to the folder itself, each made closed to others.
    QStringList missing;
    for (QString folder = absolute; !QFileInfo::exists(folder); folder = QFileInfo(folder).path()) {
        missing.prepend(folder);
        if (QFileInfo(folder).path() == folder)
            break;
    }
    for (const QString& folder : missing)
        if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    return QFileInfo(absolute).isDir();
}

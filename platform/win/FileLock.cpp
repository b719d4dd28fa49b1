#include "platform/win/FileLock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int openForLock(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    int fd = ::open(name.constData(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && (errno == EACCES || errno == EROFS))
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    // Only files are drawings; a folder or a device is not locked.
    struct stat status
    {};
    if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        fd = -1;
    }
    return fd;
}

struct flock wholeFile(short type)
{
    struct flock request
    {};
    request.l_type = type;
    request.l_whence = SEEK_SET;
    request.l_start = 0;
    request.l_len = 0;
    request.l_pid = 0;
    return request;
}

} // namespace

FileLock::~FileLock()
{
    unlock();
}

bool FileLock::lock(const QString& path)
{
    unlock();
    const int fd = openForLock(path);
    if (fd < 0)
        return false;
    // A read-only file can only carry a read lock; it still tells others it is in use.
    const int mode = fcntl(fd, F_GETFL) & O_ACCMODE;
    struct flock request = wholeFile(mode == O_RDONLY ? F_RDLCK : F_WRLCK);
    if (fcntl(fd, F_OFD_SETLK, &request) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void FileLock::unlock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the description releases its lock
    m_fd = -1;
    m_path.clear();
}

bool FileLock::isLockedElsewhere(const QString& path, const FileLock* ignore)
{
    const QByteArray name = QFile::encodeName(path);
    // A probe from the holder's own description sees only the other holders.
    const bool probeWithOwn = ignore && ignore->isLocked() && ignore->path() == path;
    const int fd = probeWithOwn ? ignore->m_fd : ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct flock request = wholeFile(F_WRLCK);
    const bool locked = fcntl(fd, F_OFD_GETLK, &request) == 0 && request.l_type != F_UNLCK;
    if (!probeWithOwn)
        ::close(fd);
    return locked;
}

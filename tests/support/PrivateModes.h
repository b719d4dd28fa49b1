#pragma once

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>

// Sets the process's umask for as long as it lives: programs started
// meanwhile inherit it, as they inherit a user's.
class UmaskForRuns
{
public:
    explicit UmaskForRuns(mode_t mask) : m_before(::umask(mask)) {}
    ~UmaskForRuns() { ::umask(m_before); }
    UmaskForRuns(const UmaskForRuns&) = delete;
    UmaskForRuns& operator=(const UmaskForRuns&) = delete;

private:
    mode_t m_before;
};

// The permission bits of `path` itself (a link's own); -1 when it is not there.
inline int ModeOf(const QString& path)
{
    struct stat status = {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 07777) : -1;
}

// Every file below `root` whose mode is not 0600 and every folder not 0700,
// as "path mode" lines, hidden ones included; links are not followed, and
// sockets and pipes are only the channel's way in (their folder guards them).
// Paths that start with one of `skipped` are passed over with what is below them.
inline QStringList NotPrivateBelow(const QString& root, const QStringList& skipped = {})
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool skip = false;
        for (const QString& prefix : skipped)
            skip |= path == prefix || path.startsWith(prefix + QLatin1Char('/'));
        struct stat status = {};
        if (skip || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        const mode_t mode = status.st_mode & 07777;
        if ((S_ISDIR(status.st_mode) && mode != 0700) || (S_ISREG(status.st_mode) && mode != 0600))
            found << QStringLiteral("%1 %2").arg(path).arg(mode, 4, 8, QLatin1Char('0'));
    }
    return found;
}

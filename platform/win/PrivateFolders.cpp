/*
 * Works out where this user's files go and vets a folder before it is used. UserCacheFolder and
 * UserStateFolder just build a path; MakePrivateFolder then creates what is missing and passes the
 * result to IsPrivateFolder, which runs IsOwnFolder's checks and closes loose permissions.
 * IsUsableUserFolder stops after IsOwnFolder, so the mode stays untouched. A failed check fills
 * `reason` with a translated text when the caller gave one.
 */
#include "platform/win/PrivateFolders.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A real folder (not a symbolic link) owned by this user; `mode` gets its permissions.
bool IsOwnFolder(const QString& path, QString* reason, mode_t* mode = nullptr)
{
    struct stat info
    {};
    const QByteArray native = QFile::encodeName(path);
    // lstat does not follow a link in the last part of the path, so a symbolic link to a folder
    // fails the S_ISDIR test below.
    if (lstat(native.constData(), &info) != 0) {
        if (reason)
            *reason = QCoreApplication::translate("PrivateFolders", "The folder %1 could not be made.").arg(path);
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        if (reason)
            *reason =
                QCoreApplication::translate("PrivateFolders", "%1 is not a folder (or is a symbolic link).").arg(path);
        return false;
    }
    // The effective user is compared because the kernel makes that user the owner of what this
    // process creates.
    if (info.st_uid != geteuid()) {
        if (reason)
            *reason = QCoreApplication::translate("PrivateFolders", "The folder %1 belongs to another user.").arg(path);
        return false;
    }
    if (mode)
        *mode = info.st_mode;
    return true;
}

bool IsPrivateFolder(const QString& path, QString* reason)
{
    mode_t mode = 0;
    if (!IsOwnFolder(path, reason, &mode))
        return false;
    const QByteArray native = QFile::encodeName(path);
    // 077 picks out the group and other bits: 0755 leaves 055 and is closed by chmod, while 0700
    // leaves 0 and needs no call.
    if ((mode & 077) != 0 && chmod(native.constData(), 0700) != 0) {
        if (reason)
            *reason = QCoreApplication::translate("PrivateFolders",
                                                  "The folder %1 is open to other users and could not be closed.")
                          .arg(path);
        return false;
    }
    return true;
}

} // namespace

QString UserCacheFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.cache/") + QCoreApplication::applicationName();
    return folder;
}

QString UserStateFolder()
{
    // Only an absolute $XDG_STATE_HOME counts; otherwise the default below home.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    const QString organisation = QCoreApplication::organizationName();
    const QString program = QCoreApplication::applicationName();
    // An empty name adds no level, so the path gets no doubled slash; with both names empty the
    // base itself is returned.
    QString folder = base;
    if (!organisation.isEmpty())
        folder += QLatin1Char('/') + organisation;
    if (!program.isEmpty())
        folder += QLatin1Char('/') + program;
    return folder;
}

QString UserRuntimeOrCacheFolder()
{
    // Only a runtime folder the session gave us: Qt's own stand-in for a
    // missing one is a predictable name in /tmp.
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        // A runtime folder with loose permissions is closed here rather than refused; one that
        // fails the check gives way to the cache folder without a message.
        if (!runtime.isEmpty() && IsPrivateFolder(runtime, nullptr))
            return runtime;
    }
    return UserCacheFolder();
}

bool MakePrivateFolder(const QString& path, QString* reason)
{
    if (path.isEmpty()) {
        if (reason)
            *reason = QCoreApplication::translate("PrivateFolders", "No folder was named.");
        return false;
    }
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (!QFileInfo::exists(clean)) {
        // The missing parents too (~/.local/state, say) are made closed to
        // others; those that exist stay as they are (they may be the user's).
        QStringList missing;
        // Walks up to the nearest existing folder, prepending so that parents are made first: with
        // only /a there, /a/b/c gives /a/b, then /a/b/c.
        for (QString folder = clean; !QFileInfo::exists(folder); folder = QFileInfo(folder).path()) {
            missing.prepend(folder);
            // The root is its own parent, so the walk has to stop there.
            if (QFileInfo(folder).path() == folder)
                break;
        }
        for (const QString& folder : missing) {
            // mkdir with 0700 leaves no moment in which the folder is open.
            if (mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
                if (reason)
                    *reason =
                        QCoreApplication::translate("PrivateFolders", "The folder %1 could not be made.").arg(path);
                return false;
            }
        }
    }
    // Judges the folder whether it was found or just made: EEXIST above may mean that another
    // process was quicker, or that a dangling link holds the name.
    return IsPrivateFolder(clean, reason);
}

bool IsUsableUserFolder(const QString& path, QString* reason)
{
    if (path.isEmpty()) {
        if (reason)
            *reason = QCoreApplication::translate("PrivateFolders", "No folder was named.");
        return false;
    }
    // cleanPath drops a trailing slash, which would make lstat follow a symbolic link.
    return IsOwnFolder(QDir::cleanPath(path), reason);
}

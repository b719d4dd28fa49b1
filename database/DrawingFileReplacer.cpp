#include "database/DrawingFileReplacer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString SystemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Flushes the file's contents to the disk before it may replace anything.
bool SyncFile(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// Not to be written: no write permission for this user, or none for anybody
// (a mark that even an administrator's save respects).
bool IsReadOnly(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st
    {};
    if (::stat(native.constData(), &st) != 0)
        return false;
    return (st.st_mode & 0222) == 0 || ::access(native.constData(), W_OK) != 0;
}

// Makes the rename itself durable; a failure here loses nothing and is ignored.
void SyncFolder(const QString& folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A unique, not yet existing name in `folder` for a file created exclusively.
QString CreateUniqueFile(const QString& folder, const QString& pattern, QString& error)
{
    QTemporaryFile file(QDir(folder).filePath(pattern));
    file.setAutoRemove(false);
    if (!file.open()) {
        error = file.errorString();
        return QString();
    }
    file.close();
    return file.fileName();
}

} // namespace

namespace {

// The file a save really replaces: through symbolic links to the file they
// name, so that a link stays a link and the shared file gets the new drawing.
// A dangling link names the file it would create.
QString ResolvedTarget(const QString& path)
{
    QFileInfo info(QFileInfo(path).absoluteFilePath());
    for (int hops = 0; info.isSymLink() && hops < 40; ++hops) {
        const QString canonical = info.canonicalFilePath();
        if (!canonical.isEmpty())
            return canonical;
        info = QFileInfo(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

} // namespace

DrawingFileReplacer::DrawingFileReplacer(const QString& targetPath) : m_targetPath(ResolvedTarget(targetPath)) {}

DrawingFileReplacer::~DrawingFileReplacer()
{
    Abort();
}

QString DrawingFileReplacer::BackupPathFor(const QString& targetPath)
{
    const QFileInfo info(targetPath);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak"));
}

bool DrawingFileReplacer::IsItsOwnBackup(const QString& targetPath)
{
    const QString drawing = QFileInfo(targetPath).canonicalFilePath();
    return !drawing.isEmpty() &&
           QFileInfo(QDir::fromNativeSeparators(BackupPathFor(targetPath))).canonicalFilePath() == drawing;
}

bool DrawingFileReplacer::Fail(const QString& message)
{
    m_error = message;
    Abort();
    return false;
}

bool DrawingFileReplacer::Begin()
{
    Abort();
    const QFileInfo target(m_targetPath);
    // Refused before anything is written: a file or folder the user may not
    // change, or that is marked read-only, is not replaced behind their back.
    const QString shown = QDir::toNativeSeparators(m_targetPath);
    if (target.exists() && IsReadOnly(m_targetPath)) {
        m_error = QStringLiteral("%1 is read-only and was not replaced.").arg(shown);
        return false;
    }
    if (QFileInfo(target.absolutePath()).isDir() && IsReadOnly(target.absolutePath())) {
        m_error = QStringLiteral("%1 was not saved: its folder is read-only.").arg(shown);
        return false;
    }
    QString error;
    m_temporaryPath = CreateUniqueFile(target.absolutePath(), target.fileName() + QStringLiteral(".XXXXXX.tmp"), error);
    if (m_temporaryPath.isEmpty()) {
        m_error = QStringLiteral("Cannot create a temporary file beside %1: %2").arg(m_targetPath, error);
        return false;
    }
    return true;
}

void DrawingFileReplacer::Abort()
{
    // Only the temporary file this object created is ever removed here.
    if (!m_temporaryPath.isEmpty()) {
        QFile::remove(m_temporaryPath);
        m_temporaryPath.clear();
    }
}

bool DrawingFileReplacer::CopyToBackup(const QString& backupPath)
{
    const QFileInfo target(m_targetPath);
    QString error;
    // The backup first appears under a unique name and is then renamed over
    // any older backup, so a failure leaves the older backup in place.
    const QString staging =
        CreateUniqueFile(target.absolutePath(), target.fileName() + QStringLiteral(".XXXXXX.bak.tmp"), error);
    if (staging.isEmpty()) {
        m_error = QStringLiteral("Cannot create the backup of %1: %2").arg(m_targetPath, error);
        return false;
    }
    const QByteArray stagingName = QFile::encodeName(staging);
    ::unlink(stagingName.constData());
    // A copy, never a second link to the drawing: were the backup the same
    // file, writing either would change both, and a kill between the steps
    // would leave them so.
    bool ok = QFile::copy(m_targetPath, staging) && SyncFile(staging);
    if (ok)
        ok = ::rename(stagingName.constData(), QFile::encodeName(QDir::fromNativeSeparators(backupPath)).constData()) ==
             0;
    if (!ok) {
        m_error = QStringLiteral("Cannot keep the backup %1: %2").arg(backupPath, SystemError());
        ::unlink(stagingName.constData());
        return false;
    }
    return true;
}

DrawingFileReplacer::Exchange DrawingFileReplacer::ExchangeWithTarget()
{
    // One atomic step swaps the two names: the drawing's name holds the new
    // file and the temporary name the previous one, whole, never copied. At
    // no moment is the drawing missing or two names one file.
    const int done = ::renameat2(AT_FDCWD, QFile::encodeName(m_temporaryPath).constData(), AT_FDCWD,
                                 QFile::encodeName(m_targetPath).constData(), RENAME_EXCHANGE);
    if (done == 0)
        return Exchange::Done;
    // File systems without the exchange (and old kernels) say so before they
    // change anything: the backup is then made by copying.
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ENOTSUP)
        return Exchange::Unsupported;
    m_error = QStringLiteral("Cannot replace %1: %2").arg(m_targetPath, SystemError());
    return Exchange::Failed;
}

bool DrawingFileReplacer::Commit(bool keepBackup)
{
    if (m_temporaryPath.isEmpty())
        return Fail(QStringLiteral("Nothing was written for %1").arg(m_targetPath));

    if (!SyncFile(m_temporaryPath))
        return Fail(QStringLiteral("Cannot write %1 to disk: %2").arg(m_temporaryPath, SystemError()));

    const QFileInfo target(m_targetPath);
    const bool targetExists = target.exists();
    if (targetExists && !target.isFile())
        return Fail(QStringLiteral("%1 is not a file").arg(m_targetPath));

    // The new file takes the previous file's permissions, or the ones a newly
    // created file would get; a temporary file starts owner-only.
    mode_t mode = 0;
    if (targetExists) {
        struct stat st
        {};
        if (::stat(QFile::encodeName(m_targetPath).constData(), &st) == 0)
            mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (mode != 0)
        ::chmod(QFile::encodeName(m_temporaryPath).constData(), mode);

    // A drawing named as its own backup (plan.bak) has no backup beside it:
    // the previous drawing would take that name back from the new one.
    if (keepBackup && targetExists && IsItsOwnBackup(m_targetPath))
        keepBackup = false;
    if (keepBackup && targetExists) {
        switch (ExchangeWithTarget()) {
        case Exchange::Done: {
            // The previous drawing, now under the temporary name, becomes the
            // backup, replacing an older one in one step. A kill before this
            // leaves it as a temporary file that the next save removes, and
            // the older backup in place.
            if (m_betweenSteps)
                m_betweenSteps();
            const QString backupPath = QDir::fromNativeSeparators(BackupPathFor(m_targetPath));
            if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(backupPath).constData()) !=
                0) {
                // No backup can be kept (its name is a folder, say): the
                // previous drawing takes its name back, as if nothing was saved.
                const QString reason = SystemError();
                if (ExchangeWithTarget() != Exchange::Done) {
                    m_temporaryPath.clear(); // the previous drawing: never removed
                    return Fail(QStringLiteral("%1 was saved, but its previous content could not be kept as %2: %3")
                                    .arg(m_targetPath, backupPath, reason));
                }
                return Fail(QStringLiteral("Cannot keep the backup %1: %2").arg(backupPath, reason));
            }
            m_temporaryPath.clear();
            SyncFolder(target.absolutePath());
            RemoveStaleTemporaries();
            return true;
        }
        case Exchange::Failed:
            return Fail(m_error);
        case Exchange::Unsupported:
            if (!CopyToBackup(BackupPathFor(m_targetPath)))
                return Fail(m_error);
            break;
        }
    }

    if (m_betweenSteps)
        m_betweenSteps();
    if (::rename(QFile::encodeName(m_temporaryPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0)
        return Fail(QStringLiteral("Cannot replace %1: %2").arg(m_targetPath, SystemError()));
    m_temporaryPath.clear();
    SyncFolder(target.absolutePath());
    RemoveStaleTemporaries();
    return true;
}

void DrawingFileReplacer::RemoveStaleTemporaries() const
{
    // Only names this class gives (the target's name, six letters or digits of
    // QTemporaryFile, ".tmp" or ".bak.tmp"; never a backup of another drawing,
    // which ends in ".bak"), only plain files of this user, never
    // a link: whatever else lies in the folder is not ours to remove. While the
    // drawing is locked for this save no other session writes these names.
    const QFileInfo target(m_targetPath);
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDir folder(target.absolutePath());
    const QStringList candidates = folder.entryList(QDir::Files | QDir::Hidden | QDir::System);
    // Made only when a name may be one: nearly every save finds none, and
    // the pattern costs more to make than the folder to list.
    QRegularExpression ours;
    for (const QString& name : candidates) {
        if (!name.startsWith(prefix) || !name.endsWith(QLatin1String(".tmp")))
            continue;
        if (ours.pattern().isEmpty())
            ours.setPattern(QLatin1Char('^') + QRegularExpression::escape(target.fileName()) +
                            QStringLiteral("\\.[A-Za-z0-9]{6}\\.(bak\\.)?tmp$"));
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray native = QFile::encodeName(folder.filePath(name));
        struct stat st
        {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
            continue;
        ::unlink(native.constData());
    }
}

#pragma once

#include <QString>

#include <functional>

// Replaces a drawing file on disk without ever leaving it half-written or
// missing. The new drawing goes into a unique temporary file in the target's
// folder; Commit flushes it to disk and swaps it with the target in one step,
// and the previous file, now under the temporary name, is renamed to the
// backup name (where the file system cannot swap names, a copy of the
// previous file becomes the backup and the temporary file is renamed over the
// target). The drawing is never missing and never shares its file with the
// backup. A target reached through symbolic links is the file they name: the
// links stay links. A read-only target or folder is refused by Begin. Whatever fails, the
// previous file stays as it was, the temporary file is removed and the caller
// gets false with ErrorString() saying why. A successful Commit also removes
// the temporary files that earlier, killed saves of the same target left.
class DrawingFileReplacer
{
public:
    // `targetPath` may be a symbolic link; TargetPath() is the file it names.
    explicit DrawingFileReplacer(const QString& targetPath);
    ~DrawingFileReplacer(); // removes a temporary file that was not committed

    DrawingFileReplacer(const DrawingFileReplacer&) = delete;
    DrawingFileReplacer& operator=(const DrawingFileReplacer&) = delete;

    // Creates the temporary file beside the target (empty, closed). False when
    // the folder does not take new files.
    bool Begin();

    // Where the writer must put the new drawing; valid after Begin.
    QString TemporaryPath() const { return m_temporaryPath; }

    // Makes the temporary file the target. With keepBackup the previous target,
    // when there is one, stays readable under BackupPathFor(target), unless
    // that is the target's own name.
    bool Commit(bool keepBackup);

    // Drops the temporary file; the target is not touched.
    void Abort();

    QString TargetPath() const { return m_targetPath; }

    // Called between the two steps of Commit where a kill could land: after
    // the new file took the target's name and before the previous one takes
    // the backup's (after the copied backup is in place and before the
    // replacement, where names cannot be swapped). For tests that look at the
    // files in that moment.
    void SetBetweenStepsObserver(std::function<void()> observer) { m_betweenSteps = std::move(observer); }
    QString ErrorString() const { return m_error; }

    // The folder of the target (canonical when it exists), "/", the target's
    // complete base name (without its last suffix) and ".bak", in native
    // separators: "/work/plan.rev.dwg" gives "/work/plan.rev.bak".
    static QString BackupPathFor(const QString& targetPath);
    // The existing file `targetPath` is the one its backup name names
    // ("/work/plan.bak"): it can have no backup of its own.
    static bool IsItsOwnBackup(const QString& targetPath);

private:
    bool Fail(const QString& message);
    // After a successful replacement: removes what saves of this target that
    // were killed half-way left behind (their temporary and backup files).
    void RemoveStaleTemporaries() const;
    enum class Exchange
    {
        Done,
        Unsupported, // nothing changed; this file system cannot swap names
        Failed,
    };
    // Swaps the temporary file and the target.
    Exchange ExchangeWithTarget();
    bool CopyToBackup(const QString& backupPath);

    QString m_targetPath;
    QString m_temporaryPath;
    QString m_error;
    std::function<void()> m_betweenSteps;
};

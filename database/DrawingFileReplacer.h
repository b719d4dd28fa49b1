#pragma once

#include <QString>

// Replaces a drawing file on disk without ever leaving it half-written or
// missing. The new drawing goes into a unique temporary file in the target's
// folder; Commit flushes it to disk, keeps the previous file under the backup
// name (as a hard link, or a copy where links are not possible) and then
// renames the temporary file over the target in one step. Whatever fails, the
// previous file stays as it was, the temporary file is removed and the caller
// gets false with ErrorString() saying why. A successful Commit also removes
// the temporary files that earlier, killed saves of the same target left.
class DrawingFileReplacer
{
public:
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
    // when there is one, stays readable under BackupPathFor(target).
    bool Commit(bool keepBackup);

    // Drops the temporary file; the target is not touched.
    void Abort();

    QString TargetPath() const { return m_targetPath; }
    QString ErrorString() const { return m_error; }

    // The folder of the target (canonical when it exists), "/", the target's
    // complete base name (without its last suffix) and ".bak", in native
    // separators: "/work/plan.rev.dwg" gives "/work/plan.rev.bak".
    static QString BackupPathFor(const QString& targetPath);

private:
    bool Fail(const QString& message);
    // After a successful replacement: removes what saves of this target that
    // were killed half-way left behind (their temporary and backup files).
    void RemoveStaleTemporaries() const;
    bool MakeBackup(const QString& backupPath);

    QString m_targetPath;
    QString m_temporaryPath;
    QString m_error;
};

#pragma once

#include <QString>

// An advisory whole-file lock (an open-file-description lock), held from lock()
// until unlock() or destruction. Programs that cooperate see each other's locks;
// others are not stopped. Two holders in one process are told apart as well.
class FileLock
{
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Takes the lock on an existing file; false when the file is missing,
    // cannot be opened or another holder has it.
    bool lock(const QString& path);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    const QString& path() const { return m_path; }

    // True when the file exists and a holder other than this process's
    // `ignore` lock has it locked.
    static bool isLockedElsewhere(const QString& path, const FileLock* ignore = nullptr);

private:
    int m_fd = -1;
    QString m_path;
};

#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

class QTemporaryFile;

// The file into which the undo controller moves its older records when the
// memory budget runs out. Format, with no header: entries oldest first, each
// the record's bytes followed by the record's length as a 32-bit unsigned
// little-endian integer, so the file can be read backwards from its end.
//
// Every file operation is checked. A failed write leaves the file as it was
// before the call and tells the caller, which then keeps its records in memory.
class CZrUndoSpillFile
{
public:
    // Gives the folder in which the file is created, asked once when the first
    // file is made (the profile's temporary folder).
    using FolderProvider = std::function<QString()>;

    explicit CZrUndoSpillFile(FolderProvider folder);
    ~CZrUndoSpillFile();

    CZrUndoSpillFile(const CZrUndoSpillFile&) = delete;
    CZrUndoSpillFile& operator=(const CZrUndoSpillFile&) = delete;

    // Appends the records, oldest first, to the end of the file. All or none:
    // on failure the file keeps exactly its previous entries and false returns.
    bool Append(const std::deque<QByteArray>& records);

    // Takes the newest entries off the end of the file and puts them at the
    // front of `records` in their original order (oldest of them first). It
    // takes entries while the running total of (length + 28) stays within
    // `budget`, and always at least one, so a record larger than the budget
    // still comes back. False when the file could not be read; nothing is
    // taken then.
    bool TakeNewest(std::uint32_t budget, std::deque<QByteArray>& records);

    // Removes the file from disk; the next append makes a new one.
    void Remove();

    std::uint32_t Count() const { return m_count; }
    bool HasFile() const { return m_file != nullptr; }
    QString FileName() const;
    QString ErrorString() const { return m_error; }

    // Removes from `folder` the spill files of runs that ended without
    // removing theirs (killed, crashed); a running process's files stay.
    // How many went.
    static int RemoveFilesOfEndedRuns(const QString& folder);

    // The per-record overhead the controller counts against its budget.
    static constexpr std::uint32_t kRecordOverhead = 28;

private:
    bool EnsureFile();
    bool OpenFile();
    void CloseFile();
    bool Fail(const QString& what);

    FolderProvider m_folder;
    std::unique_ptr<QTemporaryFile> m_file;
    // Offset just past the last valid entry; the file may be longer when a
    // truncation failed, and everything beyond this offset is ignored.
    qint64 m_end = 0;
    std::uint32_t m_count = 0;
    QString m_error;
};

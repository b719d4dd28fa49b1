#include "database/CZrUndoSpillFile.h"

#include "platform/win/ProcessLeftovers.h"

#include <QDir>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Entries are read backwards in blocks of at least this size, so a read-back
// of many small records does not cost a seek per record.
constexpr qint64 kReadBlock = 1 << 20;

// A spill file's name carries the id of the process that made it, so that a
// later run can tell the files of a run that was killed from those of one
// that still runs: "orvel-undo-<id>-XXXXXX.und".
constexpr QLatin1String kNamePrefix("orvel-undo-");
constexpr QChar kAfterId = u'-';

} // namespace

CZrUndoSpillFile::CZrUndoSpillFile(FolderProvider folder) : m_folder(std::move(folder)) {}

CZrUndoSpillFile::~CZrUndoSpillFile()
{
    Remove();
}

QString CZrUndoSpillFile::FileName() const
{
    return m_file ? m_file->fileName() : QString();
}

bool CZrUndoSpillFile::Fail(const QString& what)
{
    m_error = what;
    if (m_file) {
        if (!m_file->errorString().isEmpty())
            m_error += QStringLiteral(": ") + m_file->errorString();
        CloseFile();
    }
    return false;
}

bool CZrUndoSpillFile::EnsureFile()
{
    if (m_file)
        return true;
    QString folder = m_folder ? m_folder() : QString();
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // QTemporaryFile creates the file exclusively, with a unique name and
    // owner-only permissions.
    auto file = std::make_unique<QTemporaryFile>(
        QDir(folder).filePath(kNamePrefix + QString::number(::getpid()) + kAfterId + QStringLiteral("XXXXXX.und")));
    file->setAutoRemove(true);
    if (!file->open()) {
        m_error = QStringLiteral("Cannot create the undo file in %1: %2").arg(folder, file->errorString());
        return false;
    }
    // Qt may create the file without a name; asking for the name links it
    // into the folder, where the spill file is expected to be.
    if (file->fileName().isEmpty()) {
        m_error = QStringLiteral("Cannot name the undo file in %1").arg(folder);
        return false;
    }
    file->close();
    m_file = std::move(file);
    m_end = 0;
    return true;
}

bool CZrUndoSpillFile::OpenFile()
{
    if (!EnsureFile())
        return false;
    if (!m_file->open())
        return Fail(QStringLiteral("Cannot open the undo file %1").arg(m_file->fileName()));
    return true;
}

void CZrUndoSpillFile::CloseFile()
{
    if (m_file && m_file->isOpen())
        m_file->close();
}

bool CZrUndoSpillFile::Append(const std::deque<QByteArray>& records)
{
    if (records.empty())
        return true;
    if (!OpenFile())
        return false;

    QByteArray block;
    qint64 total = 0;
    for (const QByteArray& r : records)
        total += r.size() + 4;
    block.reserve(static_cast<qsizetype>(total));
    for (const QByteArray& r : records) {
        block.append(r);
        char length[4];
        qToLittleEndian<quint32>(static_cast<quint32>(r.size()), length);
        block.append(length, 4);
    }

    // Written straight to the descriptor, unbuffered, so that a failure is
    // seen here and nothing of the block is left in a buffer to reach the
    // file later.
    const qint64 before = m_end;
    const int fd = m_file->handle();
    qint64 written = 0;
    while (fd >= 0 && written < block.size()) {
        const ssize_t n = ::pwrite(fd, block.constData() + written, static_cast<size_t>(block.size() - written),
                                   static_cast<off_t>(before + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        written += n;
    }
    if (written != block.size()) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        // Cut off whatever part of the block reached the file, so that the
        // file holds exactly its previous entries.
        if (fd >= 0)
            (void)::ftruncate(fd, static_cast<off_t>(before));
        CloseFile();
        m_error = QStringLiteral("Cannot write the undo file %1: %2").arg(m_file->fileName(), reason);
        return false;
    }
    m_end = before + block.size();
    m_count += static_cast<std::uint32_t>(records.size());
    CloseFile();
    return true;
}

bool CZrUndoSpillFile::TakeNewest(std::uint32_t budget, std::deque<QByteArray>& records)
{
    if (m_count == 0 || !m_file)
        return true;
    if (!OpenFile())
        return false;

    // The bytes [bufferStart, bufferStart + buffer.size()) of the file.
    QByteArray buffer;
    qint64 bufferStart = m_end;
    auto ensureLoaded = [&](qint64 from) -> bool {
        if (from >= bufferStart)
            return true;
        const qint64 start = std::max<qint64>(0, std::min(from, bufferStart - kReadBlock));
        if (!m_file->seek(start))
            return false;
        const QByteArray more = m_file->read(bufferStart - start);
        if (more.size() != bufferStart - start)
            return false;
        buffer.prepend(more);
        bufferStart = start;
        return true;
    };

    std::deque<QByteArray> taken; // newest first
    qint64 position = m_end;
    std::uint64_t running = 0;
    while (position > 0) {
        if (position < 4 || !ensureLoaded(position - 4))
            return Fail(QStringLiteral("Cannot read the undo file %1").arg(m_file->fileName()));
        const quint32 length = qFromLittleEndian<quint32>(buffer.constData() + (position - 4 - bufferStart));
        const qint64 entryStart = position - 4 - static_cast<qint64>(length);
        if (entryStart < 0 || !ensureLoaded(entryStart))
            return Fail(QStringLiteral("The undo file %1 is damaged").arg(m_file->fileName()));
        running += static_cast<std::uint64_t>(length) + kRecordOverhead;
        if (running > budget && !taken.empty())
            break;
        taken.push_back(buffer.mid(entryStart - bufferStart, length));
        position = entryStart;
    }

    // Entries taken leave the file; a failed truncation is harmless because
    // m_end alone marks where the valid entries end.
    if (m_file->handle() >= 0)
        (void)::ftruncate(m_file->handle(), static_cast<off_t>(position));
    m_end = position;
    m_count -= static_cast<std::uint32_t>(taken.size());
    CloseFile();
    for (QByteArray& r : taken)
        records.push_front(std::move(r));
    return true;
}

void CZrUndoSpillFile::Remove()
{
    if (m_file) {
        CloseFile();
        m_file->remove();
        m_file.reset();
    }
    m_end = 0;
    m_count = 0;
}

int CZrUndoSpillFile::RemoveFilesOfEndedRuns(const QString& folder)
{
    return RemoveFilesOfEndedProcesses(folder, kNamePrefix, kAfterId);
}

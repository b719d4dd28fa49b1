#include "database/TemporaryFileStream.h"

#include "platform/drawing/OdError.h"

#include <QFile>

#include <fcntl.h>

namespace {
// Large enough that the disk gets long runs, small enough that the flush at
// the end has little left to wait for.
constexpr std::uint64_t kHandToDiskEvery = 4 * 1024 * 1024;
} // namespace

TemporaryFileStream::TemporaryFileStream() = default;

TemporaryFileStream::~TemporaryFileStream() = default;

void TemporaryFileStream::open(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    // Unbuffered: the writer hands over large pieces, each one write. Opened
    // for reading too, since Qt truncates a file opened for writing only: the
    // file is new and empty, and ext4 takes a truncated file for one being
    // replaced in place and starts writing it to disk on close, ahead of the
    // flush the caller makes anyway.
    if (!file->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered) ||
        (file->size() != 0 && !file->resize(0)))
        throw OdError(eCantOpenFile, OdString(path));
    m_file = std::move(file);
    m_fileName = OdString(path);
    m_written = 0;
    m_handedToDisk = 0;
}

void TemporaryFileStream::putBytes(const void* buffer, std::uint32_t count)
{
    WritingFileStreamBuf::putBytes(buffer, count);
    m_written += count;
    if (m_written - m_handedToDisk < kHandToDiskEvery)
        return;
#ifdef SYNC_FILE_RANGE_WRITE
    // Starts the writing of these bytes and returns; the flush before the
    // file replaces anything still waits for all of them. Where the system
    // refuses, that flush does the whole work as before.
    if (m_file && m_file->handle() >= 0)
        ::sync_file_range(m_file->handle(), static_cast<off64_t>(m_handedToDisk),
                          static_cast<off64_t>(m_written - m_handedToDisk), SYNC_FILE_RANGE_WRITE);
#endif
    m_handedToDisk = m_written;
}

void TemporaryFileStream::close()
{
    if (!m_file)
        return;
    const bool ok = m_file->flush() && m_file->error() == QFileDevice::NoError;
    QString reason = m_file->errorString();
    m_file->close();
    const bool closed = m_file->error() == QFileDevice::NoError;
    if (ok && !closed)
        reason = m_file->errorString();
    m_file.reset();
    if (!ok || !closed)
        throw OdError(eCantOpenFile, m_fileName + OdString(u": ") + OdString(reason));
}

QIODevice* TemporaryFileStream::openFile() const
{
    return m_file.get();
}

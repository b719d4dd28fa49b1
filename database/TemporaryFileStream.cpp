#include "database/TemporaryFileStream.h"

#include "platform/drawing/OdError.h"

#include <QFile>

#include <fcntl.h>

#include <system_error>

namespace {
// Small enough that the flush at the end has little left to wait for even in
// a small drawing's file (a 10k-line drawing is under 2 MB); the disk's queue
// joins the runs. Its first hand-over starts the stream's thread: a file
// smaller than this never does.
constexpr std::uint64_t kHandToDiskEvery = 256 * 1024;
} // namespace

TemporaryFileStream::TemporaryFileStream() = default;

TemporaryFileStream::~TemporaryFileStream()
{
    stopHandingOver();
}

void TemporaryFileStream::handOver(int fd)
{
    std::uint64_t handed = 0;
    std::unique_lock<std::mutex> hold(m_handOverLock);
    for (;;) {
        if (m_toHand == handed) {
            if (m_stopHandOver)
                return;
            m_handOverIdle = true;
            m_handOverWake.wait(hold);
            m_handOverIdle = false;
            continue;
        }
        const std::uint64_t upTo = m_toHand;
        hold.unlock();
#ifdef SYNC_FILE_RANGE_WRITE
        // Starts the writing of these bytes; the flush before the file
        // replaces anything still waits for all of them. Where the system
        // refuses, that flush does the whole work as before.
        ::sync_file_range(fd, static_cast<off64_t>(handed), static_cast<off64_t>(upTo - handed), SYNC_FILE_RANGE_WRITE);
#else
        (void)fd;
#endif
        handed = upTo;
        hold.lock();
    }
}

void TemporaryFileStream::stopHandingOver()
{
    if (!m_handOver.joinable())
        return;
    {
        std::lock_guard<std::mutex> hold(m_handOverLock);
        m_stopHandOver = true;
    }
    m_handOverWake.notify_one();
    m_handOver.join();
}

void TemporaryFileStream::open(const QString& path)
{
    stopHandingOver();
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
    m_toHand = 0;
    m_stopHandOver = false;
}

void TemporaryFileStream::putBytes(const void* buffer, std::uint32_t count)
{
    WritingFileStreamBuf::putBytes(buffer, count);
    m_written += count;
    if (m_written - m_handedToDisk < kHandToDiskEvery || !m_file || m_file->handle() < 0)
        return;
    m_handedToDisk = m_written;
    if (!m_handOver.joinable()) {
        m_toHand = m_written;
        try {
            m_handOver = std::thread(&TemporaryFileStream::handOver, this, m_file->handle());
        } catch (const std::system_error&) {
            // No thread to spare: the flush at the end does the whole work.
        }
        return;
    }
    bool wake = false;
    {
        std::lock_guard<std::mutex> hold(m_handOverLock);
        m_toHand = m_written;
        wake = m_handOverIdle;
    }
    // A wake-up is a system call: only a thread that waits for one gets it.
    if (wake)
        m_handOverWake.notify_one();
}

void TemporaryFileStream::close()
{
    if (!m_file)
        return;
    // The thread hands over the file's descriptor: done before it closes.
    stopHandingOver();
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

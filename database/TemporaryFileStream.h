#pragma once

#include "platform/drawing/OdFileBuf.h"

#include <QString>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class QFile;

// A stream straight into a temporary file that its caller already created
// under a unique name and puts in place itself (flushed to disk, renamed over
// the target). The file is written as it is, without a second temporary file
// of its own: that would flush the same bytes to disk twice and add a name
// to create and rename on every save. A file that does not exist, or that a
// write or close() fails on, throws OdError(eCantOpenFile); what was written
// then is the caller's to remove.
//
// What is written goes to the disk while the rest is still being made: every
// few hundred kilobytes the bytes so far are handed to the disk, so the
// caller's flush before the rename waits only for the last of them. A large
// drawing is written out faster than the disk takes it, and the flush of all
// of it at the end held the save up longer than the writing; a small one's
// flush was most of its save's wait for the disk. The hand-over waits
// whenever the disk's queue is full, so a thread of the stream's own makes
// it: the writer goes on formatting meanwhile.
class TemporaryFileStream : public WritingFileStreamBuf
{
public:
    TemporaryFileStream();
    ~TemporaryFileStream() override;

    // Opens the existing file empty; never creates one.
    void open(const QString& path);
    void close();

    void putBytes(const void* buffer, std::uint32_t count) override;

private:
    QIODevice* openFile() const override;
    // The hand-over thread's loop: hands the disk what was written up to
    // m_toHand until told to stop.
    void handOver(int fd);
    // Stops and joins the hand-over thread (before the file is closed).
    void stopHandingOver();

    std::unique_ptr<QFile> m_file;
    std::uint64_t m_written = 0;
    std::uint64_t m_handedToDisk = 0; // the writer's side: what it asked for
    std::thread m_handOver;
    std::mutex m_handOverLock;
    std::condition_variable m_handOverWake;
    std::uint64_t m_toHand = 0;  // with m_handOverLock
    bool m_handOverIdle = false; // with m_handOverLock: it waits for a wake-up
    bool m_stopHandOver = false; // with m_handOverLock
};

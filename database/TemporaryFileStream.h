#pragma once

#include "platform/drawing/OdFileBuf.h"

#include <QString>

#include <memory>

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
// few megabytes the bytes so far are handed to the disk (without waiting for
// them), so the caller's flush before the rename waits only for the last of
// them. A large drawing is written out faster than the disk takes it, and the
// flush of all of it at the end held the save up longer than the writing.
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

    std::unique_ptr<QFile> m_file;
    std::uint64_t m_written = 0;
    std::uint64_t m_handedToDisk = 0;
};

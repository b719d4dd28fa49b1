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
class TemporaryFileStream : public WritingFileStreamBuf
{
public:
    TemporaryFileStream();
    ~TemporaryFileStream() override;

    // Opens the existing file empty; never creates one.
    void open(const QString& path);
    void close();

private:
    QIODevice* openFile() const override;

    std::unique_ptr<QFile> m_file;
};

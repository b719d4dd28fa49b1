#pragma once

#include "platform/drawing/OdFileAccess.h"
#include "platform/drawing/OdStreamBuf.h"

#include <memory>

class QFile;
class QIODevice;
class QSaveFile;

// What a file's stream answers alike whether it reads or writes: its name,
// length, position and seeking, over the open file (none while closed).
class FileStreamBuf : public OdStreamBuf
{
public:
    OdString fileName() override { return m_fileName; }
    std::uint64_t length() override;
    std::uint64_t tell() override;
    // Throws `closedFault` while no file is open, OdError(eInvalidInput) for
    // a place outside the file.
    std::uint64_t seek(std::int64_t offset, OdDb::FilerSeekType whence) override;

protected:
    explicit FileStreamBuf(OdResult closedFault) : m_closedFault(closedFault) {}
    virtual QIODevice* openFile() const = 0;

    OdString m_fileName;

private:
    OdResult m_closedFault;
};

// A file opened for reading. A missing or unreadable file throws
// OdError(eCantOpenFile) from open().
class OdRdFileBuf : public FileStreamBuf
{
    ODRX_DECLARE_MEMBERS(OdRdFileBuf);

public:
    OdRdFileBuf();
    ~OdRdFileBuf() override;

    void open(const OdString& fileName, Oda::FileShareMode share = Oda::kShareDenyNo,
              Oda::FileAccessMode access = Oda::kFileRead,
              Oda::FileCreationDisposition disposition = Oda::kOpenExisting);
    void close();

    void getBytes(void* buffer, std::uint32_t count) override;
    void putBytes(const void* buffer, std::uint32_t count) override;

private:
    QIODevice* openFile() const override;

    std::unique_ptr<QFile> m_file;
};
using OdRdFileBufPtr = OdSmartPtr<OdRdFileBuf>;

// A file's stream that only writes: reading throws OdError(eNotOpenForRead),
// and each piece goes to the open file whole or throws OdError(eCantOpenFile).
class WritingFileStreamBuf : public FileStreamBuf
{
public:
    void getBytes(void* buffer, std::uint32_t count) override;
    void putBytes(const void* buffer, std::uint32_t count) override;

protected:
    WritingFileStreamBuf() : FileStreamBuf(eNotOpenForWrite) {}
};

// A file being written. The bytes go to a temporary file beside the target,
// which replaces the target only when close() succeeds; a buffer destroyed
// without close(), or abandoned with discard(), leaves the target untouched.
// kOpenExisting and kTruncateExisting require the target to exist and
// kCreateNew requires it not to; otherwise open() throws
// OdError(eCantOpenFile).
class OdWrFileBuf : public WritingFileStreamBuf
{
    ODRX_DECLARE_MEMBERS(OdWrFileBuf);

public:
    OdWrFileBuf();
    ~OdWrFileBuf() override;

    void open(const OdString& fileName, Oda::FileShareMode share = Oda::kShareDenyNo,
              Oda::FileAccessMode access = Oda::kFileWrite,
              Oda::FileCreationDisposition disposition = Oda::kCreateAlways);
    // Commits the file; throws OdError(eCantOpenFile) when it cannot, leaving
    // the target as it was.
    void close();
    void discard();
    bool isOpen() const;

private:
    QIODevice* openFile() const override;

    std::unique_ptr<QSaveFile> m_file;
};
using OdWrFileBufPtr = OdSmartPtr<OdWrFileBuf>;

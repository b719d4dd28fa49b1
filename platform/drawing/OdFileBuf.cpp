/*
 * Reads and writes disk files as platform streams on top of Qt. Reading works directly on a QFile,
 * while writing goes through a QSaveFile, which replaces the target only when close commits it.
 * Length, position and seeking are shared, and reach the current device through openFile, which
 * gives null while the stream is closed. A writer must be closed to keep its data; destroying or
 * discarding it leaves the old file as it was.
 */
#include "platform/drawing/OdFileBuf.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

ODRX_CONS_DEFINE_MEMBERS(OdRdFileBuf, OdStreamBuf)
ODRX_CONS_DEFINE_MEMBERS(OdWrFileBuf, OdStreamBuf)

std::uint64_t FileStreamBuf::length()
{
    // A closed stream reports length 0, as tell reports position 0, whereas seek throws.
    const QIODevice* file = openFile();
    return file ? static_cast<std::uint64_t>(file->size()) : 0;
}

std::uint64_t FileStreamBuf::tell()
{
    const QIODevice* file = openFile();
    return file ? static_cast<std::uint64_t>(file->pos()) : 0;
}

std::uint64_t FileStreamBuf::seek(std::int64_t offset, OdDb::FilerSeekType whence)
{
    QIODevice* file = openFile();
    // The fault is chosen by the derived class; the reader passes eNotOpenForRead to the base
    // constructor.
    if (!file)
        throw OdError(m_closedFault);
    std::int64_t base = 0;
    if (whence == OdDb::kSeekFromCurrent)
        base = file->pos();
    else if (whence == OdDb::kSeekFromEnd)
        base = file->size();
    // In a file of 100 bytes, an offset of -10 from the end gives 90. Any whence other than
    // current or end counts from the start.
    const std::int64_t target = base + offset;
    // The end itself is a valid target, but nothing beyond it: with 100 bytes, 100 is accepted and
    // 101 refused, so seeking cannot leave a gap.
    if (target < 0 || target > file->size() || !file->seek(target))
        throw OdError(eInvalidInput);
    return static_cast<std::uint64_t>(target);
}

OdRdFileBuf::OdRdFileBuf() : FileStreamBuf(eNotOpenForRead) {}
OdRdFileBuf::~OdRdFileBuf() = default;

void OdRdFileBuf::open(const OdString& fileName, Oda::FileShareMode, Oda::FileAccessMode, Oda::FileCreationDisposition)
{
    if (fileName.isEmpty())
        throw OdError(eNoFileName);
    auto file = std::make_unique<QFile>(fileName.toQString());
    // Only a plain file is read: a folder has nothing to read, a named pipe
    // nobody writes to would hold the open for ever, and a device may never
    // end.
    if (!QFileInfo(file->fileName()).isFile() || !file->open(QIODevice::ReadOnly))
        throw OdError(eCantOpenFile, fileName);
    // Stored only after the open succeeded, so a failed open leaves the stream on the file it had
    // before. The assignment destroys that earlier QFile, which closes it.
    m_file = std::move(file);
    m_fileName = fileName;
}

void OdRdFileBuf::close()
{
    m_file.reset();
}

QIODevice* OdRdFileBuf::openFile() const
{
    return m_file.get();
}

void OdRdFileBuf::getBytes(void* buffer, std::uint32_t count)
{
    if (!m_file)
        throw OdError(eNotOpenForRead);
    if (count == 0)
        return;
    // A short read is a failure even if some bytes arrived: asking for 8 with 5 left ends here,
    // with the buffer possibly changed. A read error, which gives -1, takes the same path.
    if (m_file->read(static_cast<char*>(buffer), count) != static_cast<qint64>(count))
        throwEndOfFile();
}

void OdRdFileBuf::putBytes(const void*, std::uint32_t)
{
    throwNotOpenForWrite();
}

OdWrFileBuf::OdWrFileBuf() = default;

OdWrFileBuf::~OdWrFileBuf()
{
    // Never commit implicitly: a stream dropped on an error path must not
    // replace the file with a partial one.
    discard();
}

void OdWrFileBuf::open(const OdString& fileName, Oda::FileShareMode, Oda::FileAccessMode,
                       Oda::FileCreationDisposition disposition)
{
    if (fileName.isEmpty())
        throw OdError(eNoFileName);
    const QString path = fileName.toQString();
    const bool exists = QFileInfo::exists(path);
    // The disposition only decides whether the open is allowed. Whatever its value, writing starts
    // with an empty file.
    if ((disposition == Oda::kOpenExisting || disposition == Oda::kTruncateExisting) && !exists)
        throw OdError(eCantOpenFile, fileName);
    if (disposition == Oda::kCreateNew && exists)
        throw OdError(eCantOpenFile, fileName);
    // A folder counts as existing, so it can pass the checks above and is refused here.
    if (QFileInfo(path).isDir())
        throw OdError(eCantOpenFile, fileName);
    auto file = std::make_unique<QSaveFile>(path);
    if (!file->open(QIODevice::WriteOnly))
        throw OdError(eCantOpenFile, fileName);
    // An earlier file still being written is dropped, not committed, and only once the new one is
    // open; call close first to keep it.
    discard();
    m_file = std::move(file);
    m_fileName = fileName;
}

void OdWrFileBuf::close()
{
    if (!m_file)
        return;
    // The commit also fails if an earlier write failed. The file is released before the throw, so
    // the stream is closed either way and a second close does nothing.
    const bool committed = m_file->commit();
    m_file.reset();
    if (!committed)
        throw OdError(eCantOpenFile, m_fileName);
}

void OdWrFileBuf::discard()
{
    if (m_file) {
        // Cancelling first makes sure the temporary file is thrown away and the target stays
        // untouched.
        m_file->cancelWriting();
        m_file.reset();
    }
}

bool OdWrFileBuf::isOpen() const
{
    return m_file != nullptr;
}

QIODevice* OdWrFileBuf::openFile() const
{
    return m_file.get();
}

void WritingFileStreamBuf::getBytes(void*, std::uint32_t)
{
    throw OdError(eNotOpenForRead);
}

void WritingFileStreamBuf::putBytes(const void* buffer, std::uint32_t count)
{
    QIODevice* file = openFile();
    if (!file)
        throwNotOpenForWrite();
    if (count == 0)
        return;
    // The system's reason (a full disk, a quota) goes with the file's name.
    if (file->write(static_cast<const char*>(buffer), count) != static_cast<qint64>(count))
        throw OdError(eCantOpenFile, m_fileName + OdString(u": ") + OdString(file->errorString()));
}

/*
 * Writes drawing values to a stream as plain little-endian bytes and reads them back. The typed
 * methods of OdDbMemoryFiler end in readRaw and writeRaw, and nothing in the bytes records a type,
 * so reads must repeat the order of the writes. OdDbUndoFiler adds records, each a 32-bit length
 * followed by its payload, and keeps reads inside the current record. Writing goes beginRecord,
 * values, endRecord; reading goes rewindRecords, then nextRecord before the values of each record.
 */
#include "platform/drawing/OdDbDwgFiler.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <bit>
#include <cstring>
#include <vector>

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDwgFiler, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(OdDbMemoryFiler, OdDbDwgFiler)
ODRX_CONS_DEFINE_MEMBERS(OdDbUndoFiler, OdDbMemoryFiler)

static_assert(std::endian::native == std::endian::little, "the filer layout is little endian");

OdDbMemoryFilerPtr OdDbMemoryFiler::createObject(FilerType type, OdDbDatabase* db)
{
    // The temporary smart pointer lives until the inner call returns, so the raw pointer is valid
    // while the filer is set up.
    return createObject(OdMemoryStream::createNew().get(), type, db);
}

OdDbMemoryFilerPtr OdDbMemoryFiler::createObject(OdStreamBuf* stream, FilerType type, OdDbDatabase* db)
{
    OdDbMemoryFilerPtr filer = OdRxObjectImpl<OdDbMemoryFiler>::createObject();
    if (!filer.isNull()) {
        filer->setStream(stream);
        filer->setFilerType(type);
        filer->setDatabase(db);
    }
    return filer;
}

std::uint64_t OdDbMemoryFiler::tell() const
{
    // 0 can mean either no stream or the start of one.
    return m_stream.isNull() ? 0 : m_stream->tell();
}

void OdDbMemoryFiler::seek(std::int64_t offset, OdDb::FilerSeekType whence)
{
    if (m_stream.isNull())
        throw OdError(eNotOpenForRead);
    m_stream->seek(offset, whence);
}

void OdDbMemoryFiler::readRaw(void* buffer, std::uint32_t count)
{
    if (m_stream.isNull())
        throw OdError(eNotOpenForRead);
    m_stream->getBytes(buffer, count);
}

void OdDbMemoryFiler::writeRaw(const void* buffer, std::uint32_t count)
{
    if (m_stream.isNull())
        throw OdError(eNotOpenForWrite);
    m_stream->putBytes(buffer, count);
}

// No length is stored with the bytes, so the reader must already know `count`.
void OdDbMemoryFiler::rdBytes(void* buffer, std::uint32_t count)
{
    readRaw(buffer, count);
}
void OdDbMemoryFiler::wrBytes(const void* buffer, std::uint32_t count)
{
    writeRaw(buffer, count);
}

// Each pair copies the value's own memory, which is why the little-endian assertion above must
// hold. A double takes eight bytes and an Int16 two, with no padding between values.
#define OD_FILER_SCALAR(Name, Type)                                                                                    \
    Type OdDbMemoryFiler::rd##Name()                                                                                   \
    {                                                                                                                  \
        Type value{};                                                                                                  \
        readRaw(&value, sizeof value);                                                                                 \
        return value;                                                                                                  \
    }                                                                                                                  \
    void OdDbMemoryFiler::wr##Name(Type value)                                                                         \
    {                                                                                                                  \
        writeRaw(&value, sizeof value);                                                                                \
    }

OD_FILER_SCALAR(Int8, std::int8_t)
OD_FILER_SCALAR(UInt8, std::uint8_t)
OD_FILER_SCALAR(Int16, std::int16_t)
OD_FILER_SCALAR(Int32, std::int32_t)
OD_FILER_SCALAR(Int64, std::int64_t)
OD_FILER_SCALAR(Double, double)

bool OdDbMemoryFiler::rdBool()
{
    // Any non-zero byte reads as true, though wrBool writes just 0 or 1.
    return rdUInt8() != 0;
}
void OdDbMemoryFiler::wrBool(bool value)
{
    wrUInt8(value ? 1 : 0);
}

// Addresses take eight bytes whatever the pointer size. They mean something only within the
// process that wrote them.
void* OdDbMemoryFiler::rdAddress()
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(rdInt64()));
}

void OdDbMemoryFiler::wrAddress(const void* value)
{
    wrInt64(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value)));
}

OdString OdDbMemoryFiler::rdString()
{
    const std::int32_t length = rdInt32();
    // Checked before the cast to size_t, which would turn a negative length into an enormous one.
    if (length < 0)
        throw OdError(eInvalidInput);
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    // The count is in UTF-16 units of two bytes each. "AB" is stored as four bytes of length and
    // four of text, with no terminator.
    if (length > 0)
        readRaw(text.data(), static_cast<std::uint32_t>(length) * 2u);
    return OdString(std::move(text));
}

void OdDbMemoryFiler::wrString(const OdString& value)
{
    // An empty string is stored as its zero length alone.
    wrInt32(value.getLength());
    if (value.getLength() > 0)
        writeRaw(value.c_str(), static_cast<std::uint32_t>(value.getLength()) * 2u);
}

OdGePoint2d OdDbMemoryFiler::rdPoint2d()
{
    const double x = rdDouble();
    const double y = rdDouble();
    return {x, y};
}

void OdDbMemoryFiler::wrPoint2d(const OdGePoint2d& value)
{
    wrDouble(value.x);
    wrDouble(value.y);
}

OdGePoint3d OdDbMemoryFiler::rdPoint3d()
{
    const double x = rdDouble();
    const double y = rdDouble();
    const double z = rdDouble();
    return {x, y, z};
}

void OdDbMemoryFiler::wrPoint3d(const OdGePoint3d& value)
{
    wrDouble(value.x);
    wrDouble(value.y);
    wrDouble(value.z);
}

// A vector has the same 24 bytes as a point, so the point methods serve for both.
OdGeVector3d OdDbMemoryFiler::rdVector3d()
{
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y, p.z};
}

void OdDbMemoryFiler::wrVector3d(const OdGeVector3d& value)
{
    wrPoint3d({value.x, value.y, value.z});
}

// The four kinds of id share one 64-bit form. The kind is not stored, so the caller must know
// which it is reading.
OdDbObjectId OdDbMemoryFiler::rdSoftPointerId()
{
    return OdDbObjectId::fromInteger(static_cast<std::uint64_t>(rdInt64()));
}
OdDbObjectId OdDbMemoryFiler::rdHardPointerId()
{
    return rdSoftPointerId();
}
OdDbObjectId OdDbMemoryFiler::rdSoftOwnershipId()
{
    return rdSoftPointerId();
}
OdDbObjectId OdDbMemoryFiler::rdHardOwnershipId()
{
    return rdSoftPointerId();
}
void OdDbMemoryFiler::wrSoftPointerId(const OdDbObjectId& value)
{
    wrInt64(static_cast<std::int64_t>(value.asInteger()));
}
void OdDbMemoryFiler::wrHardPointerId(const OdDbObjectId& value)
{
    wrSoftPointerId(value);
}
void OdDbMemoryFiler::wrSoftOwnershipId(const OdDbObjectId& value)
{
    wrSoftPointerId(value);
}
void OdDbMemoryFiler::wrHardOwnershipId(const OdDbObjectId& value)
{
    wrSoftPointerId(value);
}

// Stored as 64 bits like an id, but holding the handle's own value.
OdDbHandle OdDbMemoryFiler::rdDbHandle()
{
    return OdDbHandle(static_cast<std::uint64_t>(rdInt64()));
}
void OdDbMemoryFiler::wrDbHandle(const OdDbHandle& value)
{
    wrInt64(static_cast<std::int64_t>(value.value()));
}

// --- Framed undo records -----------------------------------------------------

OdDbUndoFilerPtr OdDbUndoFiler::createObject(OdDbDatabase* db)
{
    return createObject(OdMemoryStream::createNew().get(), db);
}

// Leaves the filer between records: a beginRecord or nextRecord call has to come before values are
// written or read.
OdDbUndoFilerPtr OdDbUndoFiler::createObject(OdStreamBuf* stream, OdDbDatabase* db)
{
    OdDbUndoFilerPtr filer = OdRxObjectImpl<OdDbUndoFiler>::createObject();
    if (!filer.isNull()) {
        filer->setStream(stream);
        filer->setFilerType(kUndoFiler);
        filer->setDatabase(db);
    }
    return filer;
}

void OdDbUndoFiler::beginRecord()
{
    // Records do not nest: a second beginRecord before endRecord throws.
    if (m_writing || !stream())
        throw OdError(eInvalidInput);
    // Moving to the end abandons a record being read, so its bounds must no longer apply.
    m_reading = false;
    stream()->seek(0, OdDb::kSeekFromEnd);
    m_lengthAt = stream()->tell();
    const std::uint32_t placeholder = 0;
    // Reserves the four length bytes, which endRecord fills in once the payload size is known.
    stream()->putBytes(&placeholder, sizeof placeholder);
    m_writing = true;
}

// Works out the payload size from the stream position. A record begun at 100 and ending at 116 has
// 116 - 100 - 4 = 12 payload bytes.
void OdDbUndoFiler::endRecord()
{
    if (!m_writing)
        throw OdError(eInvalidInput);
    const std::uint64_t end = stream()->tell();
    const std::uint64_t payload = end - m_lengthAt - sizeof(std::uint32_t);
    // The length field has 32 bits, so a larger payload cannot be described and is refused before
    // the placeholder is overwritten.
    if (payload > 0xFFFFFFFFu)
        throw OdError(eInvalidInput);
    const auto length = static_cast<std::uint32_t>(payload);
    stream()->seek(static_cast<std::int64_t>(m_lengthAt), OdDb::kSeekFromStart);
    stream()->putBytes(&length, sizeof length);
    // Returns to the end of the payload, since filling in the length left the position just after
    // that field.
    stream()->seek(static_cast<std::int64_t>(end), OdDb::kSeekFromStart);
    m_writing = false;
}

bool OdDbUndoFiler::nextRecord()
{
    if (m_writing || !stream())
        throw OdError(eInvalidInput);
    // A caller may stop partway through a record; the next length field is found only after its
    // unread bytes are passed.
    if (m_reading)
        skipRest();
    const std::uint64_t position = stream()->tell();
    const std::uint64_t total = stream()->length();
    // Fewer than four bytes left cannot hold a length field, so this counts as the end of the
    // records and not as an error.
    if (position + sizeof(std::uint32_t) > total) {
        m_reading = false;
        return false;
    }
    std::uint32_t length = 0;
    stream()->getBytes(&length, sizeof length);
    if (stream()->tell() + length > total)
        throw OdError(eEndOfFile); // a truncated record: refuse rather than misread
    // Fixes the limit that readRaw, skipRest and remainingInRecord work against. A zero-length
    // record is valid and ends where it starts.
    m_recordEnd = stream()->tell() + length;
    m_reading = true;
    return true;
}

void OdDbUndoFiler::skipRest()
{
    if (m_reading)
        stream()->seek(static_cast<std::int64_t>(m_recordEnd), OdDb::kSeekFromStart);
}

std::uint32_t OdDbUndoFiler::remainingInRecord() const
{
    if (!m_reading)
        return 0;
    // readRaw never goes past m_recordEnd, so the difference does not wrap while the record is
    // read through the filer.
    return static_cast<std::uint32_t>(m_recordEnd - stream()->tell());
}

void OdDbUndoFiler::rewindRecords()
{
    if (m_writing)
        throw OdError(eInvalidInput);
    // No record is current after this, so values can be read only once nextRecord has succeeded.
    m_reading = false;
    stream()->seek(0, OdDb::kSeekFromStart);
}

// Walks the length fields from the start without reading payloads. The position is saved and put
// back, so counting does not disturb a record in progress.
std::uint32_t OdDbUndoFiler::numRecords() const
{
    std::uint32_t count = 0;
    const std::uint64_t saved = stream()->tell();
    // A record still being written is not complete: count up to its start.
    const std::uint64_t total = m_writing ? m_lengthAt : stream()->length();
    std::uint64_t position = 0;
    while (position + sizeof(std::uint32_t) <= total) {
        std::uint32_t length = 0;
        stream()->seek(static_cast<std::int64_t>(position), OdDb::kSeekFromStart);
        stream()->getBytes(&length, sizeof length);
        // Steps over the length field and the payload: records of 12 and 0 bytes end at 16 and 20,
        // giving a count of 2.
        position += sizeof length + length;
        // A record reaching past the limit is incomplete and is left out of the count.
        if (position > total)
            break;
        ++count;
    }
    stream()->seek(static_cast<std::int64_t>(saved), OdDb::kSeekFromStart);
    return count;
}

void OdDbUndoFiler::readRaw(void* buffer, std::uint32_t count)
{
    if (!m_reading)
        throw OdError(eEndOfFile);
    // Tested before anything is read, so a value crossing the record's end throws without moving
    // the position or taking bytes from the next record.
    if (stream()->tell() + count > m_recordEnd)
        throw OdError(eEndOfFile);
    OdDbMemoryFiler::readRaw(buffer, count);
}

void OdDbUndoFiler::writeRaw(const void* buffer, std::uint32_t count)
{
    // Bytes written outside a record would belong to no length field, and nextRecord would then
    // take them for one.
    if (!m_writing)
        throw OdError(eInvalidInput);
    OdDbMemoryFiler::writeRaw(buffer, count);
}

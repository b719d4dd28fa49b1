/*
 * Keeps filed values in memory as a list of items, each tagged with its kind, instead of as bytes.
 * The wr methods go through put and the rd methods through next, and both share one position,
 * counted in items. After writing, the caller must therefore seek back before reading. A read must
 * name the very kind that was written, or it throws. References are gathered in a separate list
 * that neither the position nor the writes affect.
 */
#include "platform/drawing/OdDbRecordingDwgFiler.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <cstring>

ODRX_CONS_DEFINE_MEMBERS(OdDbRecordingDwgFiler, OdDbDwgFiler)

OdDbRecordingDwgFilerPtr OdDbRecordingDwgFiler::createObject(FilerType type, OdDbDatabase* db)
{
    OdDbRecordingDwgFilerPtr filer = OdRxObjectImpl<OdDbRecordingDwgFiler>::createObject();
    if (!filer.isNull()) {
        filer->m_type = type;
        filer->m_db = db;
    }
    return filer;
}

void OdDbRecordingDwgFiler::clear()
{
    m_items.clear();
    m_references.clear();
    m_position = 0;
}

void OdDbRecordingDwgFiler::seek(std::int64_t offset, OdDb::FilerSeekType whence)
{
    // Any other whence counts from the start. Offsets are in items, not bytes: with five items, -1
    // from the end gives 4, the last item.
    std::int64_t base = 0;
    if (whence == OdDb::kSeekFromCurrent)
        base = static_cast<std::int64_t>(m_position);
    else if (whence == OdDb::kSeekFromEnd)
        base = static_cast<std::int64_t>(m_items.size());
    const std::int64_t target = base + offset;
    // A target equal to the item count is allowed; it is the place to append, and a read there
    // throws eEndOfFile.
    if (target < 0 || target > static_cast<std::int64_t>(m_items.size()))
        throw OdError(eInvalidInput);
    m_position = static_cast<std::size_t>(target);
}

// Both checks come before the position moves, so a failed read leaves it where it was and the
// caller can try another kind. The returned reference points into m_items and must be used before
// the next put or clear.
const OdDbRecordingDwgFiler::Value& OdDbRecordingDwgFiler::next(Kind kind)
{
    if (m_position >= m_items.size())
        throw OdError(eEndOfFile);
    const Item& item = m_items[m_position];
    if (item.kind != kind)
        throw OdError(eInvalidInput);
    ++m_position;
    return item.value;
}

void OdDbRecordingDwgFiler::put(Kind kind, Value value)
{
    // Writing in the middle replaces what follows, as a stream would.
    m_items.resize(m_position);
    // The position never exceeds the item count, so the resize can only shrink the list. With five
    // items and position 2, a write leaves three items and position 3.
    m_items.push_back(Item{kind, std::move(value)});
    m_position = m_items.size();
}

void* OdDbRecordingDwgFiler::rdAddress()
{
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(std::get<std::int64_t>(next(Kind::Address))));
}
bool OdDbRecordingDwgFiler::rdBool()
{
    return std::get<std::int64_t>(next(Kind::Bool)) != 0;
}
std::int8_t OdDbRecordingDwgFiler::rdInt8()
{
    // Integers of all widths, bools and addresses share the 64-bit alternative, so only the kind
    // tells them apart: an Int8 item read with rdInt32 throws, even though the value would fit.
    return static_cast<std::int8_t>(std::get<std::int64_t>(next(Kind::Int8)));
}
std::uint8_t OdDbRecordingDwgFiler::rdUInt8()
{
    return static_cast<std::uint8_t>(std::get<std::int64_t>(next(Kind::UInt8)));
}
std::int16_t OdDbRecordingDwgFiler::rdInt16()
{
    return static_cast<std::int16_t>(std::get<std::int64_t>(next(Kind::Int16)));
}
std::int32_t OdDbRecordingDwgFiler::rdInt32()
{
    return static_cast<std::int32_t>(std::get<std::int64_t>(next(Kind::Int32)));
}
std::int64_t OdDbRecordingDwgFiler::rdInt64()
{
    return std::get<std::int64_t>(next(Kind::Int64));
}
double OdDbRecordingDwgFiler::rdDouble()
{
    return std::get<double>(next(Kind::Double));
}
OdString OdDbRecordingDwgFiler::rdString()
{
    return std::get<OdString>(next(Kind::String));
}

void OdDbRecordingDwgFiler::rdBytes(void* buffer, std::uint32_t count)
{
    const auto& bytes = std::get<std::vector<std::uint8_t>>(next(Kind::Bytes));
    if (bytes.size() != count) {
        // next has already stepped past the item, so step back; a wrong count then leaves the
        // position unchanged, just as a wrong kind does.
        --m_position;
        throw OdError(eInvalidInput);
    }
    // A zero count skips memcpy, which must not be given a null pointer even for no bytes.
    if (count > 0)
        std::memcpy(buffer, bytes.data(), count);
}

OdGePoint2d OdDbRecordingDwgFiler::rdPoint2d()
{
    return std::get<OdGePoint2d>(next(Kind::Point2d));
}
OdGePoint3d OdDbRecordingDwgFiler::rdPoint3d()
{
    return std::get<OdGePoint3d>(next(Kind::Point3d));
}
OdGeVector3d OdDbRecordingDwgFiler::rdVector3d()
{
    return std::get<OdGeVector3d>(next(Kind::Vector3d));
}
OdDbObjectId OdDbRecordingDwgFiler::rdSoftPointerId()
{
    return std::get<OdDbObjectId>(next(Kind::SoftPointerId));
}
OdDbObjectId OdDbRecordingDwgFiler::rdHardPointerId()
{
    return std::get<OdDbObjectId>(next(Kind::HardPointerId));
}
OdDbObjectId OdDbRecordingDwgFiler::rdSoftOwnershipId()
{
    return std::get<OdDbObjectId>(next(Kind::SoftOwnershipId));
}
OdDbObjectId OdDbRecordingDwgFiler::rdHardOwnershipId()
{
    return std::get<OdDbObjectId>(next(Kind::HardOwnershipId));
}
OdDbHandle OdDbRecordingDwgFiler::rdDbHandle()
{
    return std::get<OdDbHandle>(next(Kind::Handle));
}

void OdDbRecordingDwgFiler::wrAddress(const void* value)
{
    // Only the address is recorded, as a number; nothing here keeps the object behind it alive.
    put(Kind::Address, static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(value)));
}
void OdDbRecordingDwgFiler::wrBool(bool value)
{
    put(Kind::Bool, std::int64_t(value ? 1 : 0));
}
void OdDbRecordingDwgFiler::wrInt8(std::int8_t value)
{
    put(Kind::Int8, std::int64_t(value));
}
void OdDbRecordingDwgFiler::wrUInt8(std::uint8_t value)
{
    put(Kind::UInt8, std::int64_t(value));
}
void OdDbRecordingDwgFiler::wrInt16(std::int16_t value)
{
    put(Kind::Int16, std::int64_t(value));
}
void OdDbRecordingDwgFiler::wrInt32(std::int32_t value)
{
    put(Kind::Int32, std::int64_t(value));
}
void OdDbRecordingDwgFiler::wrInt64(std::int64_t value)
{
    put(Kind::Int64, value);
}
void OdDbRecordingDwgFiler::wrDouble(double value)
{
    put(Kind::Double, value);
}
void OdDbRecordingDwgFiler::wrString(const OdString& value)
{
    put(Kind::String, value);
}

void OdDbRecordingDwgFiler::wrBytes(const void* buffer, std::uint32_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    // The bytes are copied, so the caller may reuse its buffer at once. The vector's size also
    // records the count that rdBytes must ask for.
    put(Kind::Bytes, std::vector<std::uint8_t>(bytes, bytes + count));
}

void OdDbRecordingDwgFiler::wrPoint2d(const OdGePoint2d& value)
{
    put(Kind::Point2d, value);
}
void OdDbRecordingDwgFiler::wrPoint3d(const OdGePoint3d& value)
{
    put(Kind::Point3d, value);
}
void OdDbRecordingDwgFiler::wrVector3d(const OdGeVector3d& value)
{
    put(Kind::Vector3d, value);
}
void OdDbRecordingDwgFiler::wrSoftPointerId(const OdDbObjectId& value)
{
    // The four id writers differ only in the kind they store, and none of them adds to
    // m_references; that happens through addReference alone.
    put(Kind::SoftPointerId, value);
}
void OdDbRecordingDwgFiler::wrHardPointerId(const OdDbObjectId& value)
{
    put(Kind::HardPointerId, value);
}
void OdDbRecordingDwgFiler::wrSoftOwnershipId(const OdDbObjectId& value)
{
    put(Kind::SoftOwnershipId, value);
}
void OdDbRecordingDwgFiler::wrHardOwnershipId(const OdDbObjectId& value)
{
    put(Kind::HardOwnershipId, value);
}
void OdDbRecordingDwgFiler::wrDbHandle(const OdDbHandle& value)
{
    put(Kind::Handle, value);
}

void OdDbRecordingDwgFiler::addReference(const OdDbObjectId& id, int referenceType)
{
    // Entries are kept in call order and repeats are not merged.
    m_references.emplace_back(id, referenceType);
}

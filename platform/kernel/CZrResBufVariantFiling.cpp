// Filing of the variant into undo records and other binary filers.
#include "platform/kernel/CZrResBufVariant.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/OdError.h"

#include <type_traits>
#include <variant>

namespace {

// The value kinds as written; the numbers are part of the filed form.
enum class ValueKind : uint8_t
{
    // No payload follows this kind byte; the other kinds are followed by their value.
    None = 0,
    Real = 1,
    Bool = 2,
    Int8 = 3,
    Int16 = 4,
    Int32 = 5,
    Int64 = 6,
    Text = 7,
    Point2d = 8,
    Point3d = 9,
    Bytes = 10,
    Handle = 11,
    ObjectId = 12,
};

// Files one value as a kind byte followed by its payload. A type without a branch here falls
// through to the last one and is filed as None, losing its value, so a new type needs a kind
// number, a branch here and a case in readValue.
void writeValue(OdDbDwgFiler* filer, const OdResBuf::Value& value)
{
    std::visit(
        [filer](const auto& held) {
            using T = std::decay_t<decltype(held)>;
            // The match is on the exact type, without conversion: an int16_t is filed as kind 4
            // with a 16-bit value and is not widened.
            if constexpr (std::is_same_v<T, double>) {
                filer->wrUInt8(uint8_t(ValueKind::Real));
                filer->wrDouble(held);
            } else if constexpr (std::is_same_v<T, bool>) {
                filer->wrUInt8(uint8_t(ValueKind::Bool));
                filer->wrBool(held);
            } else if constexpr (std::is_same_v<T, int8_t>) {
                filer->wrUInt8(uint8_t(ValueKind::Int8));
                filer->wrInt8(held);
            } else if constexpr (std::is_same_v<T, int16_t>) {
                filer->wrUInt8(uint8_t(ValueKind::Int16));
                filer->wrInt16(held);
            } else if constexpr (std::is_same_v<T, int32_t>) {
                filer->wrUInt8(uint8_t(ValueKind::Int32));
                filer->wrInt32(held);
            } else if constexpr (std::is_same_v<T, int64_t>) {
                filer->wrUInt8(uint8_t(ValueKind::Int64));
                filer->wrInt64(held);
            } else if constexpr (std::is_same_v<T, OdString>) {
                filer->wrUInt8(uint8_t(ValueKind::Text));
                filer->wrString(held);
            } else if constexpr (std::is_same_v<T, OdGePoint2d>) {
                filer->wrUInt8(uint8_t(ValueKind::Point2d));
                filer->wrPoint2d(held);
            } else if constexpr (std::is_same_v<T, OdGePoint3d>) {
                filer->wrUInt8(uint8_t(ValueKind::Point3d));
                filer->wrPoint3d(held);
            } else if constexpr (std::is_same_v<T, OdBinaryData>) {
                filer->wrUInt8(uint8_t(ValueKind::Bytes));
                // The length goes first because the reader must size its buffer before taking the
                // data. Three bytes become kind 10, length 3, data; an empty block is kind 10 and
                // length 0 with nothing after it.
                filer->wrInt32(int32_t(held.size()));
                if (!held.empty())
                    filer->wrBytes(held.data(), uint32_t(held.size()));
            } else if constexpr (std::is_same_v<T, OdDbHandle>) {
                filer->wrUInt8(uint8_t(ValueKind::Handle));
                filer->wrDbHandle(held);
            } else if constexpr (std::is_same_v<T, OdDbObjectId>) {
                filer->wrUInt8(uint8_t(ValueKind::ObjectId));
                filer->wrSoftPointerId(held);
            } else {
                // No value, or a selection set, which lives only in memory.
                filer->wrUInt8(uint8_t(ValueKind::None));
            }
        },
        value);
}

// Must take exactly the payload writeValue put after each kind byte; reading another width would
// shift everything filed later. The caller has already made the buffer with its type code, so only
// the value is set here.
void readValue(OdDbDwgFiler* filer, OdResBuf& rb)
{
    switch (ValueKind(filer->rdUInt8())) {
    case ValueKind::None:
        break;
    case ValueKind::Real:
        rb.setDouble(filer->rdDouble());
        break;
    case ValueKind::Bool:
        rb.setBool(filer->rdBool());
        break;
    case ValueKind::Int8:
        rb.setInt8(filer->rdInt8());
        break;
    case ValueKind::Int16:
        rb.setInt16(filer->rdInt16());
        break;
    case ValueKind::Int32:
        rb.setInt32(filer->rdInt32());
        break;
    case ValueKind::Int64:
        rb.setInt64(filer->rdInt64());
        break;
    case ValueKind::Text:
        rb.setString(filer->rdString());
        break;
    case ValueKind::Point2d:
        rb.setPoint2d(filer->rdPoint2d());
        break;
    case ValueKind::Point3d:
        rb.setPoint3d(filer->rdPoint3d());
        break;
    case ValueKind::Bytes: {
        const int32_t size = filer->rdInt32();
        // A negative length would become a huge size_t below, so it is refused before the
        // allocation.
        if (size < 0)
            throw OdError(eInvalidInput);
        OdBinaryData bytes(size_t(size), 0);
        if (size > 0)
            filer->rdBytes(bytes.data(), uint32_t(size));
        rb.setBinaryChunk(bytes);
        break;
    }
    case ValueKind::Handle:
        rb.setHandle(filer->rdDbHandle());
        break;
    case ValueKind::ObjectId:
        rb.setObjectId(filer->rdSoftPointerId());
        break;
    // The payload length of an unknown kind cannot be told, so reading on would misplace whatever
    // follows.
    default:
        throw OdError(eInvalidInput);
    }
}

} // namespace

// Files the type code, then kind and value. A missing buffer still gets both leading fields, so
// Read can take the same sequence either way.
void CZrResBufVariant::Write(OdDbDwgFiler* filer) const
{
    if (!filer)
        throw OdError(eInvalidInput);
    filer->wrInt16(int16_t(restype()));
    if (m_buffer.isNull())
        filer->wrUInt8(uint8_t(ValueKind::None));
    else
        writeValue(filer, m_buffer->value());
}

void CZrResBufVariant::Read(OdDbDwgFiler* filer)
{
    if (!filer)
        throw OdError(eInvalidInput);
    const int16_t type = filer->rdInt16();
    // The value is read into a new buffer, and m_buffer is replaced only once that succeeds. If
    // readValue throws, the variant keeps its earlier buffer, though the filer has already moved
    // on.
    OdResBufPtr rb = OdResBuf::newRb(type);
    readValue(filer, *rb);
    m_buffer = rb;
}

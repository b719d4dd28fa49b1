/*
 * Packs plain C++ values into result buffers and unpacks them again. Each constructor picks the
 * type code for its argument. The conversions all reach the value through buffer(), which refuses
 * an empty variant, and then look at what the buffer really holds; integers, reals and points must
 * also pass a check of the type code. Every refusal is the same OdError(eInvalidInput), so a
 * caller cannot tell a wrong kind from a number out of range.
 */
#include "platform/kernel/CZrResBufVariant.h"

#include "platform/drawing/OdError.h"

#include <limits>
#include <type_traits>
#include <variant>

namespace {

constexpr int kTypeInt16 = OdResBuf::kRtInt16; // 5003
constexpr int kTypeInt32 = OdResBuf::kRtInt32; // 5010
constexpr int kTypeInt8 = 280;
constexpr int kTypeBool = 290;
constexpr int kTypeObjectId = 330;

// Being noreturn lets the value functions end on this call without a return statement.
[[noreturn]] void refuse()
{
    throw OdError(eInvalidInput);
}

bool isIntegerCode(int code)
{
    // Code 290 is accepted although no constructor here produces it, since a buffer taken over
    // from a caller may carry it.
    return code == kTypeInt16 || code == kTypeInt32 || code == kTypeInt8 || code == kTypeBool;
}

bool isRealCode(int code)
{
    return code == OdResBuf::kRtDouble || code == OdResBuf::kRtAngle || code == OdResBuf::kRtOrient;
}

bool isPointCode(int code)
{
    return code == OdResBuf::kRtPoint || code == OdResBuf::kRtPoint3d;
}

} // namespace

CZrResBufVariant::CZrResBufVariant(short value) : m_buffer(OdResBuf::newRb(kTypeInt16, int16_t(value))) {}
CZrResBufVariant::CZrResBufVariant(int32_t value) : m_buffer(OdResBuf::newRb(kTypeInt32, value)) {}
// An unsigned value keeps the 32-bit code but is held whole, so that whoever
// shows or hands it on sees 4294967295 rather than -1; the 64-bit value also
// tells typed input that the variable takes unsigned numbers.
CZrResBufVariant::CZrResBufVariant(uint32_t value) : m_buffer(OdResBuf::newRb(kTypeInt32, int64_t(value))) {}
CZrResBufVariant::CZrResBufVariant(double value) : m_buffer(OdResBuf::newRb(OdResBuf::kRtDouble, value)) {}
// Stored under the short's code, so true and a short of 1 cannot be told apart later.
CZrResBufVariant::CZrResBufVariant(bool value) : m_buffer(OdResBuf::newRb(kTypeInt16, int16_t(value ? 1 : 0))) {}
CZrResBufVariant::CZrResBufVariant(signed char value)
{
    m_buffer = OdResBuf::newRb(kTypeInt8);
    m_buffer->setInt8(int8_t(value));
}
CZrResBufVariant::CZrResBufVariant(const OdString& value) : m_buffer(OdResBuf::newRb(OdResBuf::kRtString, value)) {}
CZrResBufVariant::CZrResBufVariant(const OdChar* value)
    : m_buffer(OdResBuf::newRb(OdResBuf::kRtString, OdString(value)))
{}
CZrResBufVariant::CZrResBufVariant(const OdGePoint2d& value) : m_buffer(OdResBuf::newRb(OdResBuf::kRtPoint, value)) {}
CZrResBufVariant::CZrResBufVariant(const OdGePoint3d& value) : m_buffer(OdResBuf::newRb(OdResBuf::kRtPoint3d, value)) {}
CZrResBufVariant::CZrResBufVariant(const OdGeVector3d& value) : m_buffer(OdResBuf::newRb(OdResBuf::kRtPoint3d, value))
{}
CZrResBufVariant::CZrResBufVariant(const OdDbObjectId& value) : m_buffer(OdResBuf::newRb(kTypeObjectId, value)) {}
CZrResBufVariant::CZrResBufVariant(OdCodePageId value) : m_buffer(OdResBuf::newRb(kTypeInt16, int16_t(value))) {}
// A date becomes a plain real, so nothing in the buffer marks it as a date; the reader has to ask
// for OdDbDate.
CZrResBufVariant::CZrResBufVariant(const OdTimeStamp& value)
    : m_buffer(OdResBuf::newRb(OdResBuf::kRtDouble, value.julianFraction()))
{}
CZrResBufVariant::CZrResBufVariant(OdDb::LineWeight value) : m_buffer(OdResBuf::newRb(kTypeInt16, int16_t(value))) {}
CZrResBufVariant::CZrResBufVariant(OdDb::ProxyImage value) : m_buffer(OdResBuf::newRb(kTypeInt16, int16_t(value))) {}

CZrResBufVariant::CZrResBufVariant(OdResBufPtr buffer, const CZrDatabase* database)
    : m_buffer(std::move(buffer)), m_database(database)
{}

int CZrResBufVariant::restype() const
{
    return m_buffer.isNull() ? int(OdResBuf::kRtNone) : m_buffer->restype();
}

OdResBufPtr CZrResBufVariant::GetResBuf() const
{
    // An empty variant still yields a buffer, one of type kRtNone.
    OdResBufPtr copy = OdResBuf::newRb(OdResBuf::kRtNone);
    if (!m_buffer.isNull())
        copy->copyFrom(m_buffer.get());
    return copy;
}

OdResBufPtr CZrResBufVariant::ReleaseResBuf() &&
{
    // Shared buffers (a variant taken over from a caller) are copied as
    // GetResBuf would, so the caller's buffer never changes hands twice.
    if (m_buffer.isNull() || m_buffer->numRefs() != 1)
        return GetResBuf();
    return std::move(m_buffer);
}

const OdResBuf& CZrResBufVariant::buffer() const
{
    if (m_buffer.isNull())
        refuse();
    return *m_buffer;
}

int64_t CZrResBufVariant::integerValue(int64_t minimum, int64_t maximum) const
{
    const OdResBuf& rb = buffer();
    if (!isIntegerCode(rb.restype()))
        refuse();
    // The code alone does not settle the C++ type: 5010 may come with an int32_t or, from the
    // uint32_t constructor, an int64_t. Visiting widens whichever integer is there to 64 bits, and
    // a non-integer under an integer code is refused.
    const int64_t value = std::visit(
        [](const auto& held) -> int64_t {
            using T = std::decay_t<decltype(held)>;
            if constexpr (std::is_same_v<T, bool>)
                return held ? 1 : 0;
            else if constexpr (std::is_integral_v<T>)
                return int64_t(held);
            else
                refuse();
        },
        rb.value());
    // Numbers out of range are refused, not wrapped: 40000 read as a short exceeds 32767 and
    // throws.
    if (value < minimum || value > maximum)
        refuse();
    return value;
}

double CZrResBufVariant::realValue() const
{
    const OdResBuf& rb = buffer();
    if (!isRealCode(rb.restype()))
        refuse();
    // Integers are not converted to reals: a variant made from the int 5 has code 5010 and was
    // already refused above.
    if (const double* value = std::get_if<double>(&rb.value()))
        return *value;
    refuse();
}

OdGePoint3d CZrResBufVariant::pointValue() const
{
    const OdResBuf& rb = buffer();
    if (!isPointCode(rb.restype()))
        refuse();
    if (const auto* p3 = std::get_if<OdGePoint3d>(&rb.value()))
        return *p3;
    // A 2D point is lifted to z = 0, so (3, 4) reads as (3, 4, 0).
    if (const auto* p2 = std::get_if<OdGePoint2d>(&rb.value()))
        return OdGePoint3d(p2->x, p2->y, 0.0);
    refuse();
}

CZrResBufVariant::operator short() const
{
    return short(integerValue(std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

CZrResBufVariant::operator int32_t() const
{
    // 32-bit values keep their bits, so an unsigned value read back signed is the same word.
    return int32_t(integerValue(std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
}

CZrResBufVariant::operator uint32_t() const
{
    // The accepted range spans signed and unsigned words, so a stored -1 passes and comes out as
    // 4294967295.
    return uint32_t(integerValue(std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max()));
}

CZrResBufVariant::operator double() const
{
    return realValue();
}

CZrResBufVariant::operator bool() const
{
    // The full 64-bit range is passed so that no integer is refused for its size; anything but 0
    // is true.
    return integerValue(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()) != 0;
}

CZrResBufVariant::operator signed char() const
{
    return static_cast<signed char>(integerValue(-128, 127));
}

CZrResBufVariant::operator OdString() const
{
    const OdResBuf& rb = buffer();
    // Only the held value is examined here, so text is accepted under any type code.
    if (const auto* text = std::get_if<OdString>(&rb.value()))
        return *text;
    refuse();
}

CZrResBufVariant::operator OdGePoint2d() const
{
    const OdGePoint3d p = pointValue();
    return OdGePoint2d(p.x, p.y);
}

CZrResBufVariant::operator OdGePoint3d() const
{
    return pointValue();
}

CZrResBufVariant::operator OdGeVector3d() const
{
    const OdGePoint3d p = pointValue();
    return OdGeVector3d(p.x, p.y, p.z);
}

CZrResBufVariant::operator OdDbObjectId() const
{
    const OdResBuf& rb = buffer();
    // As with strings, the held id decides; code 330 is not checked.
    if (const auto* id = std::get_if<OdDbObjectId>(&rb.value()))
        return *id;
    refuse();
}

CZrResBufVariant::operator OdCodePageId() const
{
    return OdCodePageId(integerValue(std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

CZrResBufVariant::operator OdDbDate() const
{
    OdDbDate date;
    date.setJulianFraction(realValue());
    return date;
}

CZrResBufVariant::operator OdDb::LineWeight() const
{
    return OdDb::LineWeight(integerValue(std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

CZrResBufVariant::operator OdDb::ProxyImage() const
{
    return OdDb::ProxyImage(integerValue(std::numeric_limits<short>::min(), std::numeric_limits<short>::max()));
}

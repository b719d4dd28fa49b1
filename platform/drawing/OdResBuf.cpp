/*
 * Implements a list node that holds a type code, one variant value and a link to the next node.
 * The newRb overloads funnel into makeRb, which creates the node, sets its code and calls the
 * setter for the value's C++ type. Setters replace the variant's content without touching the
 * code, and getters go by the kind held, not by the code, converting between a few related kinds
 * and throwing for the rest. Handles become object ids through one process-wide resolver, which
 * has to be installed before such lookups.
 */
#include "platform/drawing/OdResBuf.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <type_traits>
#include <utility>

ODRX_CONS_DEFINE_MEMBERS(OdResBuf, OdRxObject)

namespace {

// Answers a reference, so the installer assigns through it and getObjectId reads the same
// variable. It starts null, and the variable has no lock of its own.
OdResBufHandleResolver& handleResolver()
{
    static OdResBufHandleResolver resolver = nullptr;
    return resolver;
}

// Being marked noreturn lets getters that return a value end in this call without a return
// statement.
[[noreturn]] void wrongKind()
{
    throw OdError(eInvalidInput);
}

// A new buffer of `type` holding `value` (moved in when it is a temporary).
template <class Value>
OdResBufPtr makeRb(int type, Value&& value)
{
    using T = std::remove_cvref_t<Value>;
    OdResBufPtr rb = OdResBuf::createObject();
    if (rb.isNull())
        return rb;
    rb->setRestype(type);
    // Only the branch matching T is compiled for each instantiation, which is what lets setters
    // with unrelated parameter types stand in one function. A new value type needs a branch here
    // as well as a newRb overload, or the node would keep its code but no value.
    if constexpr (std::is_same_v<T, double>)
        rb->setDouble(value);
    else if constexpr (std::is_same_v<T, bool>)
        rb->setBool(value);
    else if constexpr (std::is_same_v<T, std::int16_t>)
        rb->setInt16(value);
    else if constexpr (std::is_same_v<T, std::int32_t>)
        rb->setInt32(value);
    else if constexpr (std::is_same_v<T, std::int64_t>)
        rb->setInt64(value);
    else if constexpr (std::is_same_v<T, OdString>)
        rb->setString(std::forward<Value>(value));
    else if constexpr (std::is_same_v<T, OdGePoint2d>)
        rb->setPoint2d(value);
    else if constexpr (std::is_same_v<T, OdGePoint3d>)
        rb->setPoint3d(value);
    else if constexpr (std::is_same_v<T, OdDbObjectId>)
        rb->setObjectId(value);
    else if constexpr (std::is_same_v<T, OdDbHandle>)
        rb->setHandle(value);
    else if constexpr (std::is_same_v<T, OdBinaryData>)
        rb->setBinaryChunk(value);
    return rb;
}

// Tries each integer alternative in turn, then bool as 1 or 0, and throws for anything else, a
// double included. The cast to the requested width is not range-checked: an int32 of 300 read as
// int8 comes out as 44.
template <class Integer>
Integer integerOf(const OdResBuf::Value& value)
{
    if (const auto* v = std::get_if<std::int8_t>(&value))
        return static_cast<Integer>(*v);
    if (const auto* v = std::get_if<std::int16_t>(&value))
        return static_cast<Integer>(*v);
    if (const auto* v = std::get_if<std::int32_t>(&value))
        return static_cast<Integer>(*v);
    if (const auto* v = std::get_if<std::int64_t>(&value))
        return static_cast<Integer>(*v);
    if (const auto* v = std::get_if<bool>(&value))
        return static_cast<Integer>(*v ? 1 : 0);
    wrongKind();
}

} // namespace

void odrxSetResBufHandleResolver(OdResBufHandleResolver resolver)
{
    handleResolver() = resolver;
}

OdResBufPtr OdResBuf::createObject()
{
    return OdRxObjectImpl<OdResBuf>::createObject();
}

OdResBufPtr OdResBuf::newRb(int type)
{
    OdResBufPtr rb = createObject();
    if (!rb.isNull())
        rb->setRestype(type);
    return rb;
}

OdResBufPtr OdResBuf::newRb(int type, double value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, bool value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, std::int16_t value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, std::int32_t value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, std::int64_t value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, const OdString& value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, OdString&& value)
{
    return makeRb(type, std::move(value));
}
// Without this overload a character pointer would convert to bool, a standard conversion that
// outranks the one to OdString, and the text would be stored as true.
OdResBufPtr OdResBuf::newRb(int type, const OdChar* value)
{
    return newRb(type, OdString(value));
}
OdResBufPtr OdResBuf::newRb(int type, const OdGePoint2d& value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, const OdGePoint3d& value)
{
    return makeRb(type, value);
}
// The variant has no vector alternative, so a vector is kept as a 3D point and getVector3d
// rebuilds it from there.
OdResBufPtr OdResBuf::newRb(int type, const OdGeVector3d& value)
{
    return makeRb(type, OdGePoint3d(value.x, value.y, value.z));
}
OdResBufPtr OdResBuf::newRb(int type, const OdDbObjectId& value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, const OdDbHandle& value)
{
    return makeRb(type, value);
}
OdResBufPtr OdResBuf::newRb(int type, const OdBinaryData& value)
{
    return makeRb(type, value);
}

// For a chain A, B, C held only through A, B's link is moved out first, so B is destroyed with an
// empty link and its own destructor has nothing to follow. The loop then goes on to C, keeping the
// stack depth constant. If C has another holder, its count is above 1, the loop stops, and only
// this chain's reference to C is dropped.
OdResBuf::~OdResBuf()
{
    OdResBufPtr next = std::move(m_next);
    // Only links held by nobody else go here; a shared tail is left to its other holders.
    while (!next.isNull() && next->numRefs() == 1) {
        OdResBufPtr after = std::move(next->m_next);
        next = std::move(after);
    }
}

// Replaces the link: the former tail is not joined on behind `next`, and it goes away if this was
// its last reference.
OdResBufPtr OdResBuf::setNext(OdResBuf* next)
{
    m_next = next;
    return m_next;
}

// Walks until a null link, so the list must not be circular. The cost grows with the length; when
// building a long list, keep the tail and call setNext on it instead of calling insert on the head
// each time.
OdResBufPtr OdResBuf::last() const
{
    OdResBufPtr current(this);
    while (!current->m_next.isNull())
        current = current->m_next;
    return current;
}

OdResBufPtr OdResBuf::insert(OdResBuf* rb)
{
    return last()->setNext(rb);
}

double OdResBuf::getDouble() const
{
    if (const auto* v = std::get_if<double>(&m_value))
        return *v;
    // Integers and bools are widened through 64 bits, so an int16 of 7 reads as 7.0. Values beyond
    // 2^53 may be rounded.
    return static_cast<double>(integerOf<std::int64_t>(m_value));
}

void OdResBuf::setDouble(double value)
{
    m_value = value;
}

OdGePoint2d OdResBuf::getPoint2d() const
{
    if (const auto* v = std::get_if<OdGePoint2d>(&m_value))
        return *v;
    if (const auto* v = std::get_if<OdGePoint3d>(&m_value))
        return v->convert2d();
    wrongKind();
}

void OdResBuf::setPoint2d(const OdGePoint2d& value)
{
    m_value = value;
}

OdGePoint3d OdResBuf::getPoint3d() const
{
    if (const auto* v = std::get_if<OdGePoint3d>(&m_value))
        return *v;
    // A 2D point is lifted onto the plane z = 0, so (3, 4) reads as (3, 4, 0).
    if (const auto* v = std::get_if<OdGePoint2d>(&m_value))
        return OdGePoint3d(v->x, v->y, 0.0);
    wrongKind();
}

void OdResBuf::setPoint3d(const OdGePoint3d& value)
{
    m_value = value;
}

bool OdResBuf::getBool() const
{
    if (const auto* v = std::get_if<bool>(&m_value))
        return *v;
    // Any nonzero integer counts as true; a double is not accepted and throws.
    return integerOf<std::int64_t>(m_value) != 0;
}

void OdResBuf::setBool(bool value)
{
    m_value = value;
}
std::int8_t OdResBuf::getInt8() const
{
    return integerOf<std::int8_t>(m_value);
}
void OdResBuf::setInt8(std::int8_t value)
{
    m_value = value;
}
std::int16_t OdResBuf::getInt16() const
{
    return integerOf<std::int16_t>(m_value);
}
void OdResBuf::setInt16(std::int16_t value)
{
    m_value = value;
}
std::int32_t OdResBuf::getInt32() const
{
    return integerOf<std::int32_t>(m_value);
}
void OdResBuf::setInt32(std::int32_t value)
{
    m_value = value;
}
std::int64_t OdResBuf::getInt64() const
{
    return integerOf<std::int64_t>(m_value);
}
void OdResBuf::setInt64(std::int64_t value)
{
    m_value = value;
}

// The reference points into the variant, so it is valid only until the value is next set or the
// buffer is destroyed.
const OdString& OdResBuf::getString() const
{
    if (const auto* v = std::get_if<OdString>(&m_value))
        return *v;
    wrongKind();
}

void OdResBuf::setString(const OdString& value)
{
    m_value = value;
}
void OdResBuf::setString(OdString&& value)
{
    m_value = std::move(value);
}

const OdBinaryData& OdResBuf::getBinaryChunk() const
{
    if (const auto* v = std::get_if<OdBinaryData>(&m_value))
        return *v;
    wrongKind();
}

void OdResBuf::setBinaryChunk(const OdBinaryData& value)
{
    m_value = value;
}

OdDbHandle OdResBuf::getHandle() const
{
    if (const auto* v = std::get_if<OdDbHandle>(&m_value))
        return *v;
    // A string is accepted as a handle's text form and converted on each call; the stored value
    // stays a string.
    if (const auto* v = std::get_if<OdString>(&m_value))
        return OdDbHandle(*v);
    wrongKind();
}

void OdResBuf::setHandle(const OdDbHandle& value)
{
    m_value = value;
}

OdDbObjectId OdResBuf::getObjectId(OdDbDatabase* db) const
{
    if (const auto* v = std::get_if<OdDbObjectId>(&m_value))
        return *v;
    if (std::holds_alternative<OdDbHandle>(m_value) || std::holds_alternative<OdString>(m_value)) {
        const OdDbHandle handle = getHandle();
        // With no database, no resolver or a null handle the answer is the null id, not an
        // exception. getEntityName passes a null database, so through it a handle or string yields
        // the null id.
        if (db && handleResolver() && !handle.isNull())
            return handleResolver()(db, handle);
        return OdDbObjectId();
    }
    wrongKind();
}

void OdResBuf::setObjectId(const OdDbObjectId& value)
{
    m_value = value;
}

OdRxObjectPtr OdResBuf::getPickSet() const
{
    if (const auto* v = std::get_if<OdRxObjectPtr>(&m_value))
        return *v;
    // A buffer with no value yet answers a null set, where most other getters throw.
    if (std::holds_alternative<std::monostate>(m_value))
        return OdRxObjectPtr();
    wrongKind();
}

void OdResBuf::setPickSet(OdRxObject* selectionSet)
{
    m_value = OdRxObjectPtr(selectionSet);
}

std::int32_t OdResBuf::getColor() const
{
    return integerOf<std::int32_t>(m_value);
}
// Stored as a plain int32, so getInt32 reads it too, and equality tells it from a number only by
// the type code.
void OdResBuf::setColor(std::int32_t packedColor)
{
    m_value = packedColor;
}

bool OdResBuf::isEqualTo(const OdRxObject* other) const
{
    OdResBufPtr rb = OdResBuf::cast(other);
    return !rb.isNull() && *this == *rb;
}

bool OdResBuf::operator==(const OdResBuf& other) const
{
    // Comparing the alternatives first guarantees that std::get below finds the same type. It also
    // makes an int16 of 5 differ from an int32 of 5, even under equal codes.
    if (m_type != other.m_type || m_value.index() != other.m_value.index())
        return false;
    return std::visit(
        [&other](const auto& mine) -> bool {
            using T = std::decay_t<decltype(mine)>;
            const auto& theirs = std::get<T>(other.m_value);
            if constexpr (std::is_same_v<T, std::monostate>)
                return true;
            else if constexpr (std::is_same_v<T, OdRxObjectPtr>)
                return mine.get() == theirs.get();
            else
                return mine == theirs;
        },
        m_value);
}

void OdResBuf::copyFrom(const OdRxObject* source)
{
    // The cast is tested before anything is assigned, so a null or foreign source throws and
    // leaves this buffer unchanged.
    OdResBufPtr rb = OdResBuf::cast(source);
    if (rb.isNull())
        throw OdError_NotThatKindOfClass(source ? source->isA() : nullptr, desc());
    // The link is left alone: the target keeps its place in its own list and does not pick up the
    // source's tail.
    m_type = rb->m_type;
    m_value = rb->m_value;
}

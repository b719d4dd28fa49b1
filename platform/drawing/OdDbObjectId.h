#pragma once

#include "platform/drawing/OdDbHandle.h"
#include "platform/drawing/OdSmartPtr.h"

#include <cstdint>
#include <functional>

class OdDbDatabase;
class OdDbObject;
class OdDbStub;
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;

namespace OdDb {
enum OpenMode
{
    kNotOpen = -1,
    kForRead = 0,
    kForWrite = 1,
    kForNotify = 2
};
} // namespace OdDb

// An object's identity in its database: a small value around an opaque stub
// that the database owns. Null by default. The operations that need the
// database are defined by the database layer.
class OdDbObjectId
{
public:
    OdDbObjectId() = default;
    OdDbObjectId(OdDbStub* stub) : m_stub(stub) {}

    static const OdDbObjectId kNull;

    bool isNull() const { return m_stub == nullptr; }
    void setNull() { m_stub = nullptr; }
    OdDbStub* stub() const { return m_stub; }
    operator OdDbStub*() const { return m_stub; }

    // The id as a number and back, for places that carry ids as integers
    // (entity names, undo records). The number is only meaningful in this run.
    std::uint64_t asInteger() const { return reinterpret_cast<std::uintptr_t>(m_stub); }
    static OdDbObjectId fromInteger(std::uint64_t value)
    {
        return OdDbObjectId(reinterpret_cast<OdDbStub*>(static_cast<std::uintptr_t>(value)));
    }

    // Defined by the database layer.
    OdDbDatabase* database() const;
    OdDbHandle getHandle() const;
    OdDbHandle handle() const { return getHandle(); }
    bool isValid() const;
    bool isErased() const;
    bool isEffectivelyErased() const;
    OdDbObjectPtr openObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
    // As openObject, but throws instead of answering null.
    OdDbObjectPtr safeOpenObject(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;

    bool operator==(const OdDbObjectId& other) const { return m_stub == other.m_stub; }
    bool operator<(const OdDbObjectId& other) const { return std::less<const OdDbStub*>()(m_stub, other.m_stub); }
    bool operator==(std::nullptr_t) const { return m_stub == nullptr; }

private:
    OdDbStub* m_stub = nullptr;
};

// An id in four bytes, for the ids that millions of objects each hold (an
// object's owner, an entity's layer and linetype). Every slot lives in a
// page of slots; the value is the page's number among all pages of the
// program and the slot's place in its page. Null is 0. Converts to and from
// OdDbObjectId; the conversions are defined by the database layer.
class OdDbCompactId
{
public:
    OdDbCompactId() = default;
    OdDbCompactId(const OdDbObjectId& id);
    operator OdDbObjectId() const;
    bool isNull() const { return m_value == 0; }
    // The four bytes themselves: slots made one after another in a page have
    // consecutive values, which lists of ids keep as runs.
    std::uint32_t value() const { return m_value; }
    static OdDbCompactId fromValue(std::uint32_t value)
    {
        OdDbCompactId id;
        id.m_value = value;
        return id;
    }

private:
    std::uint32_t m_value = 0;
};

template <>
struct std::hash<OdDbObjectId>
{
    std::size_t operator()(const OdDbObjectId& id) const noexcept { return std::hash<const void*>()(id.stub()); }
};

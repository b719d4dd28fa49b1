#pragma once

#include "platform/drawing/OdBinaryData.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <cstdint>
#include <variant>

class OdResBuf;
using OdResBufPtr = OdSmartPtr<OdResBuf>;

// One typed value in a linked list of values. The type is either a value-type
// code (5000 and up) or a DXF group code; OdDxfCode classifies both.
// Getters of a kind that the buffer does not hold throw
// OdError(eInvalidInput); integer getters accept every integer kind, and the
// real getter accepts integers too.
class OdResBuf : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdResBuf);

public:
    // Releases the rest of the chain link by link, so that a chain of any length
    // (a long script, a huge list) never nests one release inside the next.
    ~OdResBuf() override;

    enum ValueType : std::int16_t
    {
        kRtNone = 5000,
        kRtDouble = 5001,
        kRtPoint = 5002, // 2D point
        kRtInt16 = 5003,
        kRtAngle = 5004, // read as a real
        kRtString = 5005,
        kRtEntName = 5006,
        kRtPickSet = 5007,
        kRtOrient = 5008, // read as a real
        kRtPoint3d = 5009,
        kRtInt32 = 5010,
        kRtColor = 5011,
        kRtVoid = 5014,
        kRtListBeg = 5016,
        kRtListEnd = 5017,
        kRtDotE = 5018,
        kRtNil = 5019,
        kRtText = 5020,
        kRtT = 5021,
        kRtBinaryChunk = 5022,
        kRtLast = 5023,
        kDxfText = 1000 // text to split
    };

    OdResBuf() = default;

    static OdResBufPtr createObject();
    static OdResBufPtr newRb(int type = kRtNone);
    static OdResBufPtr newRb(int type, double value);
    static OdResBufPtr newRb(int type, bool value);
    static OdResBufPtr newRb(int type, std::int16_t value);
    static OdResBufPtr newRb(int type, std::int32_t value);
    static OdResBufPtr newRb(int type, std::int64_t value);
    static OdResBufPtr newRb(int type, const OdString& value);
    static OdResBufPtr newRb(int type, OdString&& value);
    static OdResBufPtr newRb(int type, const OdChar* value);
    static OdResBufPtr newRb(int type, const OdGePoint2d& value);
    static OdResBufPtr newRb(int type, const OdGePoint3d& value);
    static OdResBufPtr newRb(int type, const OdGeVector3d& value);
    static OdResBufPtr newRb(int type, const OdDbObjectId& value);
    static OdResBufPtr newRb(int type, const OdDbHandle& value);
    static OdResBufPtr newRb(int type, const OdBinaryData& value);

    int restype() const { return m_type; }
    void setRestype(int type) { m_type = static_cast<std::int16_t>(type); }
    OdResBufPtr next() const { return m_next; }
    // Links `next` after this buffer and answers it.
    OdResBufPtr setNext(OdResBuf* next);
    // The last buffer of the list that starts here.
    OdResBufPtr last() const;
    // Appends `rb` after the last buffer and answers it.
    OdResBufPtr insert(OdResBuf* rb);

    bool hasValue() const { return !std::holds_alternative<std::monostate>(m_value); }

    double getDouble() const;
    void setDouble(double value);
    OdGePoint2d getPoint2d() const;
    void setPoint2d(const OdGePoint2d& value);
    OdGePoint3d getPoint3d() const;
    void setPoint3d(const OdGePoint3d& value);
    OdGeVector3d getVector3d() const
    {
        const auto p = getPoint3d();
        return {p.x, p.y, p.z};
    }
    void setVector3d(const OdGeVector3d& value) { setPoint3d({value.x, value.y, value.z}); }
    bool getBool() const;
    void setBool(bool value);
    std::int8_t getInt8() const;
    void setInt8(std::int8_t value);
    std::int16_t getInt16() const;
    void setInt16(std::int16_t value);
    std::int32_t getInt32() const;
    void setInt32(std::int32_t value);
    std::int64_t getInt64() const;
    void setInt64(std::int64_t value);
    // Any integer kind, as 32 bits.
    std::int32_t getInt() const { return getInt32(); }
    const OdString& getString() const;
    void setString(const OdString& value);
    void setString(OdString&& value);
    const OdBinaryData& getBinaryChunk() const;
    void setBinaryChunk(const OdBinaryData& value);
    OdDbHandle getHandle() const;
    void setHandle(const OdDbHandle& value);
    // A handle value is resolved through `db` (by the database layer); an id
    // value answers itself.
    OdDbObjectId getObjectId(OdDbDatabase* db) const;
    void setObjectId(const OdDbObjectId& value);
    OdDbObjectId getEntityName() const { return getObjectId(nullptr); }
    void setEntityName(const OdDbObjectId& value) { setObjectId(value); }
    // A selection set, held by reference.
    OdRxObjectPtr getPickSet() const;
    void setPickSet(OdRxObject* selectionSet);
    // A packed colour value.
    std::int32_t getColor() const;
    void setColor(std::int32_t packedColor);

    // Type and value equal; the links are not compared.
    bool isEqualTo(const OdRxObject* other) const override;
    bool operator==(const OdResBuf& other) const;
    void copyFrom(const OdRxObject* source) override;

    using Value =
        std::variant<std::monostate, double, bool, std::int8_t, std::int16_t, std::int32_t, std::int64_t, OdString,
                     OdGePoint2d, OdGePoint3d, OdBinaryData, OdDbHandle, OdDbObjectId, OdRxObjectPtr>;
    const Value& value() const { return m_value; }

private:
    std::int16_t m_type = kRtNone;
    Value m_value;
    OdResBufPtr m_next;
};

// Resolves a handle to an id for getObjectId(db). The database layer
// installs it; without it a handle value answers the null id.
using OdResBufHandleResolver = OdDbObjectId (*)(OdDbDatabase* db, const OdDbHandle& handle);
void odrxSetResBufHandleResolver(OdResBufHandleResolver resolver);

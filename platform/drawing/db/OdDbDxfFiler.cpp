/*
 * Builds the typed reads and writes of DXF groups on the few primitives a concrete filer supplies:
 * text, 64-bit integer, handle, double and 3D point. Reading takes two steps: nextItem gives the
 * group code, then an rd call takes the value. nextRb and writeRb carry a whole group as a result
 * buffer, choosing the value's type from the code, and copyItem joins the two to pass a group
 * between filers.
 */
#include "platform/drawing/db/OdDbDxfFiler.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/SymbolRecordReference.h"

ODRX_DEFINE_MEMBERS_IMPL(OdDbDxfFiler, OdRxObject::desc(), nullptr, 0, 0, 0, "OdDbDxfFiler", "", "", true)

OdDb::DwgVersion OdDbDxfFiler::dwgVersion(OdDb::MaintReleaseVer* pMaintVer) const
{
    if (pMaintVer)
        *pMaintVer = OdDb::kMRelease0;
    return OdDb::kDHL_CURRENT;
}

// Groups pass in sequence here, so a filer that can move its position has to override this.
void OdDbDxfFiler::seek(std::int64_t, OdDb::FilerSeekType)
{
    throw OdError(eNotImplementedYet);
}

std::uint64_t OdDbDxfFiler::tell() const
{
    return 0;
}

void OdDbDxfFiler::writeXDataStart()
{
    // DXF files have no group for it: their extended data simply begins at the
    // first 1001. Result-buffer filers mark it with -3.
}

bool OdDbDxfFiler::atEOF()
{
    // Looking ahead takes the next group, so it has to be pushed back; otherwise the caller's own
    // nextItem would skip it.
    const int code = nextItem();
    pushBackItem();
    return code == kEndOfData;
}

bool OdDbDxfFiler::atEndOfObject()
{
    const int code = nextItem();
    pushBackItem();
    // Code 0 starts the next object, so it ends this one just as the end of the data does.
    return code == kEndOfData || code == 0;
}

bool OdDbDxfFiler::atExtendedData()
{
    const int code = nextItem();
    pushBackItem();
    return code == 1001;
}

bool OdDbDxfFiler::atSubclassData(const OdString& subClassName)
{
    // A matching marker is consumed, and reading goes on behind it. Any other group is pushed
    // back, even after rdString has taken its text, so pushBackItem must also work once the value
    // was read.
    const int code = nextItem();
    if (code == 100 && rdString() == subClassName)
        return true;
    pushBackItem();
    return false;
}

OdResBufPtr OdDbDxfFiler::nextRb()
{
    // Null means the end of the data; a group with code 0 still comes back as a buffer.
    const int code = nextItem();
    if (code == kEndOfData)
        return OdResBufPtr();
    OdResBufPtr rb = OdResBuf::newRb(code);
    switch (dxfValueKind(code)) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        rb->setString(rdString());
        break;
    case DxfValueKind::Integer:
        // An integer group's width follows its code: 92 is read with 32 bits, 165 with 64 and 70
        // with 16. This class's rdInt16 keeps just the low bits, so 70000 would come back as 4464.
        if ((code >= 90 && code <= 99) || (code >= 420 && code <= 459) || code == 1071)
            rb->setInt32(rdInt32());
        else if (code >= 160 && code <= 169)
            rb->setInt64(rdInt64());
        else
            rb->setInt16(rdInt16());
        break;
    case DxfValueKind::Handle:
        rb->setHandle(rdHandle());
        break;
    case DxfValueKind::Real:
    case DxfValueKind::Point:
        if (dxfIsPointCode(code))
            rb->setPoint3d(rdPoint3d());
        else
            rb->setDouble(rdDouble());
        break;
    }
    return rb;
}

void OdDbDxfFiler::writeRb(const OdResBuf* pRb)
{
    if (!pRb)
        return;
    const int code = pRb->restype();
    switch (dxfValueKind(code)) {
    case DxfValueKind::Text:
    case DxfValueKind::Binary:
        // A chunk may be held as bytes or as its hexadecimal text.
        if (std::holds_alternative<OdBinaryData>(pRb->value())) {
            const OdBinaryData& bytes = pRb->getBinaryChunk();
            wrBinaryChunk(code, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        } else {
            // nextRb leaves a binary group as hexadecimal text, which goes out unchanged here.
            wrString(code, pRb->getString());
        }
        break;
    case DxfValueKind::Integer:
        wrInt64(code, pRb->getInt64());
        break;
    case DxfValueKind::Handle:
        // An id goes through wrObjectId, which by default writes no group when the id is null or
        // invalid.
        if (std::holds_alternative<OdDbObjectId>(pRb->value()))
            wrObjectId(code, std::get<OdDbObjectId>(pRb->value()));
        else
            wrHandle(code, pRb->getHandle());
        break;
    case DxfValueKind::Real:
    case DxfValueKind::Point:
        if (dxfIsPointCode(code))
            wrPoint3d(code, pRb->getPoint3d());
        else
            wrDouble(code, pRb->getDouble());
        break;
    }
}

bool OdDbDxfFiler::rdBool()
{
    return rdInt64() != 0;
}
std::int8_t OdDbDxfFiler::rdInt8()
{
    // The narrow reads keep the low bits without a range check: here 300 comes back as 44 and 200
    // as -56.
    return static_cast<std::int8_t>(rdInt64());
}
std::int16_t OdDbDxfFiler::rdInt16()
{
    return static_cast<std::int16_t>(rdInt64());
}
std::int32_t OdDbDxfFiler::rdInt32()
{
    return static_cast<std::int32_t>(rdInt64());
}
std::uint8_t OdDbDxfFiler::rdUInt8()
{
    return static_cast<std::uint8_t>(rdInt64());
}
std::uint16_t OdDbDxfFiler::rdUInt16()
{
    return static_cast<std::uint16_t>(rdInt64());
}
std::uint32_t OdDbDxfFiler::rdUInt32()
{
    return static_cast<std::uint32_t>(rdInt64());
}
std::uint64_t OdDbDxfFiler::rdUInt64()
{
    // wrUInt64 files values above the signed range as negative numbers; this cast restores them,
    // so -1 reads as 18446744073709551615.
    return static_cast<std::uint64_t>(rdInt64());
}

OdDbObjectId OdDbDxfFiler::rdObjectId()
{
    const OdDbHandle h = rdHandle();
    OdDbDatabase* db = database();
    // Without a handle, or without a database to look it up in, the answer is a null id.
    if (!db || h.isNull())
        return OdDbObjectId();
    return db->getOdDbObjectId(h, true);
}

double OdDbDxfFiler::rdAngle()
{
    // No unit is converted here; the caller gets the number as rdDouble delivers it.
    return rdDouble();
}

OdGePoint2d OdDbDxfFiler::rdPoint2d()
{
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y};
}

OdGeVector2d OdDbDxfFiler::rdVector2d()
{
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y};
}

OdGeVector3d OdDbDxfFiler::rdVector3d()
{
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y, p.z};
}

OdGeVector3d OdDbDxfFiler::rdScale3d()
{
    return rdVector3d();
}

std::vector<std::uint8_t> OdDbDxfFiler::rdBinaryChunk()
{
    // fromHex skips characters that are not hexadecimal digits; the text 0AFF gives the bytes 10
    // and 255.
    const QByteArray bytes = QByteArray::fromHex(rdString().toQString().toLatin1());
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void OdDbDxfFiler::copyItem(OdDbDxfFiler* pSource)
{
    // Takes one group from the source; at the source's end nothing is written.
    OdResBufPtr rb = pSource->nextRb();
    if (!rb.isNull())
        writeRb(rb);
}

const OdString& OdDbDxfFiler::recordName(OdDbObjectId record)
{
    m_recordName = symbolRecordName(record);
    return m_recordName;
}

void OdDbDxfFiler::wrName(int groupCode, const OdString& value)
{
    wrString(groupCode, value);
}
void OdDbDxfFiler::wrSubclassMarker(const OdString& subClassName)
{
    wrString(100, subClassName);
}
void OdDbDxfFiler::wrBool(int groupCode, bool value)
{
    wrInt64(groupCode, value ? 1 : 0);
}
void OdDbDxfFiler::wrInt8(int groupCode, std::int8_t value)
{
    wrInt64(groupCode, value);
}
void OdDbDxfFiler::wrUInt8(int groupCode, std::uint8_t value)
{
    wrInt64(groupCode, value);
}
void OdDbDxfFiler::wrInt16(int groupCode, std::int16_t value)
{
    wrInt64(groupCode, value);
}
void OdDbDxfFiler::wrUInt16(int groupCode, std::uint16_t value)
{
    wrInt64(groupCode, value);
}
void OdDbDxfFiler::wrInt32(int groupCode, std::int32_t value)
{
    wrInt64(groupCode, value);
}
void OdDbDxfFiler::wrUInt32(int groupCode, std::uint32_t value)
{
    wrInt64(groupCode, value);
}
void OdDbDxfFiler::wrUInt64(int groupCode, std::uint64_t value)
{
    wrInt64(groupCode, static_cast<std::int64_t>(value));
}

void OdDbDxfFiler::wrObjectId(int groupCode, OdDbObjectId value)
{
    if (value.isNull() || !value.isValid())
        return;
    wrHandle(groupCode, value.getHandle());
}

void OdDbDxfFiler::wrAngle(int groupCode, double value, int precision)
{
    wrDouble(groupCode, value, precision);
}

void OdDbDxfFiler::wrPoint2d(int groupCode, const OdGePoint2d& value, int precision)
{
    // Filers that keep two coordinates apart from three override this.
    wrPoint3d(groupCode, OdGePoint3d(value.x, value.y, 0.0), precision);
}

void OdDbDxfFiler::wrVector2d(int groupCode, const OdGeVector2d& value, int precision)
{
    // Going through wrPoint2d lets a filer that overrides it treat vectors the same way.
    wrPoint2d(groupCode, OdGePoint2d(value.x, value.y), precision);
}

void OdDbDxfFiler::wrVector3d(int groupCode, const OdGeVector3d& value, int precision)
{
    wrPoint3d(groupCode, OdGePoint3d(value.x, value.y, value.z), precision);
}

void OdDbDxfFiler::wrScale3d(int groupCode, const OdGeVector3d& value, int precision)
{
    wrVector3d(groupCode, value, precision);
}

void OdDbDxfFiler::wrBinaryChunk(int groupCode, const std::uint8_t* data, std::uint32_t size)
{
    // The whole chunk becomes one string, two digits a byte, however long it is.
    const QByteArray hex =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).toHex().toUpper();
    wrString(groupCode, OdString(QString::fromLatin1(hex)));
}

/*
 * Files an object's fields as a linked chain of result buffers, one record per value, and reads
 * such a chain back. Reading works on a cursor: m_current is the record in hand, m_code its group
 * code, and m_pending says that this code has still to be handed out by nextItem. The rd methods
 * take their value from the record in hand and, apart from points in old lists, do not move the
 * cursor, so a reader calls nextItem first and then the rd method that suits the code. The wr
 * methods all end in append, which links a new record behind m_current. Init must come before
 * either use, with a chain to read or null to write.
 */
#include "database/CZrBagFilerImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/OdAlloc.h"
#include "platform/kernel/HrtResBuf.h"

#include <QByteArray>
#include <QString>

#include <cstring>

ORVEL_DEFINE_ONCE_REGISTERED_MEMBERS(CZrBagFilerImpl, CZrBagFiler)

OdRxObjectPtr CZrBagFilerImpl::pseudoConstructor()
{
    return OdRxObjectImpl<CZrBagFilerImpl>::createObject();
}

CZrBagFilerImplPtr CZrBagFilerImpl::createObject()
{
    // The descriptor exists only once the class is registered, so asking earlier is an error
    // instead of a null dereference.
    if (!g_pDesc)
        throw OdError(eNotInitializedYet);
    OdRxObjectPtr object = g_pDesc->create();
    return CZrBagFilerImplPtr(static_cast<CZrBagFilerImpl*>(object.get()));
}

// Puts every field of the filer into its starting state. The head record is marked pending, so the
// first nextItem returns the head's own code instead of skipping to the second record. An empty
// chain starts at kEndOfData. The defaults flag goes back to false here, so SetIncludeDefaults has
// to be called after Init to have any effect. A chain held from before is dropped without being
// freed.
void CZrBagFilerImpl::Init(OdDbDatabase* database, int version, hrt_resbufW* chain)
{
    m_version = version;
    m_database = database;
    m_head = chain;
    m_current = chain;
    m_pending = chain != nullptr;
    m_code = chain ? chain->restype : kEndOfData;
    m_includeDefaults = false;
}

// The maintenance release is not filled in; a caller that passes a pointer finds its variable
// unchanged.
OdDb::DwgVersion CZrBagFilerImpl::dwgVersion(OdDb::MaintReleaseVer*) const
{
    return static_cast<OdDb::DwgVersion>(m_version);
}

// Ignores the offset and knows only the two ends of the chain; any other seek type stays on the
// record in hand. In each case the record is marked pending, so the next nextItem returns its code
// again. Seeking to the end stops on the last record, not behind it, which also makes it the place
// where append goes on.
void CZrBagFilerImpl::seek(std::int64_t, OdDb::FilerSeekType seekType)
{
    if (seekType == OdDb::kSeekFromStart) {
        m_current = m_head;
    } else if (seekType == OdDb::kSeekFromEnd) {
        m_current = m_head;
        while (m_current && m_current->rbnext)
            m_current = m_current->rbnext;
    }
    m_code = m_current ? m_current->restype : kEndOfData;
    m_pending = true;
}

void CZrBagFilerImpl::writeXDataStart()
{
    // The record is only a marker: its code is filed and no value is set.
    append(-3);
}

// ------------------------------------------------------------------ reading

void CZrBagFilerImpl::peek()
{
    // A pending record has not been handed out yet, so moving on would lose it. This also makes
    // repeated tests harmless: atEOF followed by atExtendedData looks at the same record twice.
    if (m_pending || !m_current)
        return;
    m_current = m_current->rbnext;
    m_code = m_current ? m_current->restype : kEndOfData;
    m_pending = true;
}

bool CZrBagFilerImpl::atEOF()
{
    peek();
    return !m_current;
}

bool CZrBagFilerImpl::atEndOfObject()
{
    peek();
    // Group 0 opens the next object in DXF, so it ends this one as surely as the end of the chain
    // does. The record stays pending and the next nextItem still returns 0.
    return !m_current || m_code == 0;
}

bool CZrBagFilerImpl::atExtendedData()
{
    peek();
    return m_current && m_code == 1001;
}

bool CZrBagFilerImpl::atSubclassData(const OdString& subClassName)
{
    peek();
    // rdString does not move the cursor, so a marker with another name stays pending and can be
    // tested against the next class name.
    if (!m_current || m_code != 100 || rdString() != subClassName)
        return false;
    // A matching marker is consumed here; the next nextItem moves on to the first field behind it.
    m_pending = false;
    return true;
}

int CZrBagFilerImpl::nextItem()
{
    // Covers the first record after Init, a record looked at by one of the tests, and one given
    // back by pushBackItem: the code is returned without moving, and the value can then be read
    // from the same record.
    if (m_pending) {
        m_pending = false;
        return m_code;
    }
    if (m_current) {
        m_current = m_current->rbnext;
        m_code = m_current ? m_current->restype : kEndOfData;
    }
    // With nothing left the code stays -9999 for every further request.
    return m_code;
}

OdString CZrBagFilerImpl::rdString()
{
    if (!m_current)
        return OdString();
    // The value is read as its code says it is held: a record of another
    // kind never has its bytes taken for a text pointer. Generic readers ask
    // for a chunk as its hexadecimal text.
    const std::int32_t valueType = HrtGroupCodeType(m_current->restype);
    if (valueType == HRTRT_BINARY) {
        // Two upper-case digits stand for each byte, so the bytes 10 and 255 give "0AFF"; wrString
        // turns such text back into the same bytes.
        const std::vector<std::uint8_t> bytes = rdBinaryChunk();
        const QByteArray hex =
            QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()))
                .toHex()
                .toUpper();
        return OdString(QString::fromLatin1(hex));
    }
    if (valueType != HRTRT_STR && valueType != HRTRT_POINTER)
        return OdString();
    return m_current->resval.rstring ? OdString(m_current->resval.rstring) : OdString();
}

bool CZrBagFilerImpl::rdBool()
{
    return m_current && m_current->resval.rint != 0;
}
// Keeps the low byte and takes it as signed: a record holding 200 gives -56 here and 200 through
// rdUInt8.
std::int8_t CZrBagFilerImpl::rdInt8()
{
    return m_current ? static_cast<std::int8_t>(m_current->resval.rint & 0xFF) : 0;
}
std::int16_t CZrBagFilerImpl::rdInt16()
{
    return m_current ? m_current->resval.rint : 0;
}
std::int32_t CZrBagFilerImpl::rdInt32()
{
    return m_current ? m_current->resval.rlong : 0;
}
// The record holds what was written: 16 bits for the 16-bit groups, else the
// low 32 bits. Answering that rather than 0 keeps 64-bit groups and the
// integers that generic readers (extended data, groups no class interprets)
// take through this call from being zeroed by a read of an unchanged list.
std::int64_t CZrBagFilerImpl::rdInt64()
{
    if (!m_current)
        return 0;
    if (HrtGroupCodeType(m_current->restype) == HRTRT_SHORT)
        return m_current->resval.rint;
    return m_current->resval.rlong;
}
std::uint8_t CZrBagFilerImpl::rdUInt8()
{
    return m_current ? static_cast<std::uint8_t>(m_current->resval.rint & 0xFF) : 0;
}
// Undoes the cast in wrUInt16: 65535 is held as -1 in the 16-bit field and comes back as 65535.
std::uint16_t CZrBagFilerImpl::rdUInt16()
{
    return m_current ? static_cast<std::uint16_t>(m_current->resval.rint) : 0;
}
std::uint32_t CZrBagFilerImpl::rdUInt32()
{
    return m_current ? static_cast<std::uint32_t>(m_current->resval.rlong) : 0;
}
std::uint64_t CZrBagFilerImpl::rdUInt64()
{
    return static_cast<std::uint64_t>(rdInt64());
}

OdDbHandle CZrBagFilerImpl::rdHandle()
{
    // A reference group holds an entity name; its handle is the object's.
    if (m_current && HrtGroupCodeType(m_current->restype) == HRTRT_ENAME) {
        const OdDbObjectId id = rdObjectId();
        return id.isNull() ? OdDbHandle() : id.getHandle();
    }
    // In the other groups the handle is held as text, the form in which wrHandle files it.
    return OdDbHandle(rdString());
}

OdDbObjectId CZrBagFilerImpl::rdObjectId()
{
    OdDbObjectId id;
    // A name that cannot be resolved to an object gives the null id, the same answer as having no
    // record in hand.
    if (!m_current || CZrAPI::GetObjectId(id, m_current->resval.rlname) != HRT_NORM)
        return OdDbObjectId();
    return id;
}

double CZrBagFilerImpl::rdAngle()
{
    return rdDouble();
}
double CZrBagFilerImpl::rdDouble()
{
    return m_current ? m_current->resval.rreal : 0.0;
}

OdGePoint3d CZrBagFilerImpl::rdPoint3d()
{
    if (!m_current)
        return OdGePoint3d();
    OdGePoint3d point(m_current->resval.rpoint[0], m_current->resval.rpoint[1], m_current->resval.rpoint[2]);
    // Lists of the oldest version carry a point as separate X, Y and Z groups
    // (code, code + 10, code + 20); the objects here read whole points, so the
    // filer gathers the parts.
    if (m_version <= 16) {
        // m_code must still be the code of the X group, since both partner codes are worked out
        // from it. For 10 the parts looked for are 20 and then 30.
        const int code = m_code;
        // A record of a separate group carries one real, so what was taken from the other two
        // places of the point is not a coordinate. Y and Z stay 0 unless their own groups follow.
        point.y = point.z = 0.0;
        if (m_current->rbnext && m_current->rbnext->restype == code + 10) {
            m_current = m_current->rbnext;
            point.y = m_current->resval.rreal;
            // Z is looked for only behind a Y that was found, so 10, 20, 40 gives a point with Z 0
            // and leaves the 40 for the next nextItem.
            if (m_current->rbnext && m_current->rbnext->restype == code + 20) {
                m_current = m_current->rbnext;
                point.z = m_current->resval.rreal;
            }
        }
        // The cursor now stands on the last part taken, and the code has to follow it so that the
        // two keep describing the same record.
        m_code = static_cast<std::int16_t>(m_current->restype);
    }
    return point;
}

OdGePoint2d CZrBagFilerImpl::rdPoint2d()
{
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y};
}

OdGeVector2d CZrBagFilerImpl::rdVector2d()
{
    // Going through rdPoint3d lets vectors from old lists have their separate X, Y and Z groups
    // gathered as well.
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y};
}

OdGeVector3d CZrBagFilerImpl::rdVector3d()
{
    const OdGePoint3d p = rdPoint3d();
    return {p.x, p.y, p.z};
}

OdGeVector3d CZrBagFilerImpl::rdScale3d()
{
    return rdVector3d();
}

std::vector<std::uint8_t> CZrBagFilerImpl::rdBinaryChunk()
{
    // The length is a signed 16-bit number, so zero and negative lengths are turned away before it
    // is used as a pointer offset. The result is a copy; the record keeps its block.
    if (!m_current || HrtGroupCodeType(m_current->restype) != HRTRT_BINARY || !m_current->resval.rbinary.buf ||
        m_current->resval.rbinary.clen <= 0)
        return {};
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(m_current->resval.rbinary.buf);
    return std::vector<std::uint8_t>(bytes, bytes + m_current->resval.rbinary.clen);
}

// ------------------------------------------------------------------ writing

hrt_resbufW* CZrBagFilerImpl::append(int groupCode)
{
    // Records come from the add-on allocator, so either side may free them.
    hrt_resbufW* record = HrtNewRecordW(static_cast<std::int16_t>(groupCode));
    if (!record)
        return nullptr;
    // With a null chain from Init the first record becomes the head, and each later one is linked
    // behind its predecessor. The order of the wr calls is therefore the order of the chain.
    if (m_current) {
        m_current->rbnext = record;
    } else if (!m_head) {
        m_head = record;
    }
    m_current = record;
    return record;
}

void CZrBagFilerImpl::appendReals(int groupCode, double x, double y, double z)
{
    if (hrt_resbufW* record = append(groupCode)) {
        record->resval.rpoint[0] = x;
        record->resval.rpoint[1] = y;
        record->resval.rpoint[2] = z;
    }
}

void CZrBagFilerImpl::wrName(int groupCode, const OdString& value)
{
    wrString(groupCode, value);
}

void CZrBagFilerImpl::wrString(int groupCode, const OdString& value)
{
    // Chunks that arrive as their hexadecimal text (kept groups, extended
    // data) are filed as chunks, so the record holds what its code says.
    if (HrtGroupCodeType(groupCode) == HRTRT_BINARY) {
        // Reverses the hexadecimal form given by rdString: "0AFF" becomes the two bytes 10 and
        // 255.
        const QByteArray bytes = QByteArray::fromHex(value.toQString().toLatin1());
        wrBinaryChunk(groupCode, reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                      static_cast<std::uint32_t>(bytes.size()));
        return;
    }
    if (hrt_resbufW* record = append(groupCode))
        record->resval.rstring = HrtCopyStringW(value.c_str());
}

void CZrBagFilerImpl::wrBool(int groupCode, bool value)
{
    wrUInt8(groupCode, value ? 1 : 0);
}

void CZrBagFilerImpl::wrInt8(int groupCode, std::int8_t value)
{
    wrInt16(groupCode, value);
}

void CZrBagFilerImpl::wrUInt8(int groupCode, std::uint8_t value)
{
    wrInt16(groupCode, static_cast<std::int16_t>(value));
}

void CZrBagFilerImpl::wrInt16(int groupCode, std::int16_t value)
{
    if (hrt_resbufW* record = append(groupCode))
        record->resval.rint = value;
}

void CZrBagFilerImpl::wrUInt16(int groupCode, std::uint16_t value)
{
    wrInt16(groupCode, static_cast<std::int16_t>(value));
}

void CZrBagFilerImpl::wrInt32(int groupCode, std::int32_t value)
{
    if (hrt_resbufW* record = append(groupCode))
        record->resval.rlong = value;
}

void CZrBagFilerImpl::wrUInt32(int groupCode, std::uint32_t value)
{
    wrInt32(groupCode, static_cast<std::int32_t>(value));
}

void CZrBagFilerImpl::wrInt64(int groupCode, std::int64_t value)
{
    // A number outside the signed 32-bit range is filed as 0, not as its low bits: 5000000000
    // becomes 0, while -5 is kept.
    const bool fits = value >= INT32_MIN && value <= INT32_MAX;
    const std::int32_t kept = fits ? static_cast<std::int32_t>(value) : 0;
    // Generic writers file every integer through here; a 16-bit group still
    // gets a 16-bit record.
    if (HrtGroupCodeType(groupCode) == HRTRT_SHORT)
        wrInt16(groupCode, static_cast<std::int16_t>(kept));
    else
        wrInt32(groupCode, kept);
}

void CZrBagFilerImpl::wrUInt64(int groupCode, std::uint64_t value)
{
    wrInt32(groupCode, value <= UINT32_MAX ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value)) : 0);
}

void CZrBagFilerImpl::wrHandle(int groupCode, OdDbHandle value)
{
    // A reference kept as a handle goes out as the entity name its group
    // code calls for.
    if (HrtGroupCodeType(groupCode) == HRTRT_ENAME) {
        // Without a database, or with a null handle, no record is appended at all, so the group is
        // missing from the chain instead of naming nothing.
        if (m_database && !value.isNull())
            wrObjectId(groupCode, m_database->getOdDbObjectId(value));
        return;
    }
    wrString(groupCode, value.ascii());
}

void CZrBagFilerImpl::wrObjectId(int groupCode, OdDbObjectId value)
{
    if (!value.isValid())
        return;
    std::int32_t name[2] = {0, 0};
    // The name is fetched before append is called, so a failure leaves no record without a value
    // in the chain.
    if (CZrAPI::GetADSName(name, value) != HRT_NORM)
        return;
    if (hrt_resbufW* record = append(groupCode)) {
        record->resval.rlname[0] = name[0];
        record->resval.rlname[1] = name[1];
    }
}

void CZrBagFilerImpl::wrAngle(int groupCode, double value, int)
{
    wrDouble(groupCode, value);
}

// The precision argument is ignored because the real is stored as it is, without passing through
// text.
void CZrBagFilerImpl::wrDouble(int groupCode, double value, int)
{
    if (hrt_resbufW* record = append(groupCode))
        record->resval.rreal = value;
}

void CZrBagFilerImpl::wrPoint2d(int groupCode, const OdGePoint2d& value, int)
{
    // Two-dimensional values use the same three-real record, with Z set to 0 so that all of its
    // places are filled.
    appendReals(groupCode, value.x, value.y, 0.0);
}
void CZrBagFilerImpl::wrPoint3d(int groupCode, const OdGePoint3d& value, int)
{
    appendReals(groupCode, value.x, value.y, value.z);
}
void CZrBagFilerImpl::wrVector2d(int groupCode, const OdGeVector2d& value, int)
{
    appendReals(groupCode, value.x, value.y, 0.0);
}
void CZrBagFilerImpl::wrVector3d(int groupCode, const OdGeVector3d& value, int)
{
    appendReals(groupCode, value.x, value.y, value.z);
}
void CZrBagFilerImpl::wrScale3d(int groupCode, const OdGeVector3d& value, int)
{
    appendReals(groupCode, value.x, value.y, value.z);
}

void CZrBagFilerImpl::wrBinaryChunk(int groupCode, const std::uint8_t* data, std::uint32_t size)
{
    hrt_resbufW* record = append(groupCode);
    if (!record)
        return;
    // The record's length is 16 bits; a longer chunk is cut rather than
    // announcing more bytes than the block holds.
    const std::uint32_t length = size > INT16_MAX ? static_cast<std::uint32_t>(INT16_MAX) : size;
    record->resval.rbinary.clen = static_cast<std::int16_t>(length);
    char* block = nullptr;
    try {
        // One byte more than the length is asked for, to hold the closing zero; clen does not
        // count it. The allocator may report failure by throwing or by returning null, and both
        // end at the same test below.
        block = static_cast<char*>(odrxAlloc(length + 1));
    } catch (...) {
        block = nullptr;
    }
    if (!block)
        return;
    // An empty chunk may come with a null data pointer, which memcpy must not be given even for
    // zero bytes.
    if (length)
        std::memcpy(block, data, length);
    block[length] = 0;
    record->resval.rbinary.buf = block;
}

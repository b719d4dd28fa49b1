/*
 * Carries an embedded object's frame through a drawing as two corner points and an opaque run of
 * bytes. Writing cuts the bytes into fixed-size binary groups; reading empties the vector in
 * dxfInFields and then lets dxfInField append each group as it arrives. The setters and
 * transformBy call assertWriteEnabled before they touch a member.
 */
#include "platform/drawing/db/OdDbOle2Frame.h"

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdStreamBuf.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

#include <algorithm>

ODDB_DEFINE_MEMBERS(OdDbOle2Frame, OdDbEntity, "OLE2FRAME")

namespace {
// The binary data goes out in chunks of this many bytes, as DXF expects.
constexpr std::size_t kChunkBytes = 127;
} // namespace

void OdDbOle2Frame::setUserType(const OdString& text)
{
    assertWriteEnabled();
    m_userType = text;
}

void OdDbOle2Frame::setType(Type type)
{
    assertWriteEnabled();
    m_type = std::int16_t(type);
}

void OdDbOle2Frame::setCorners(const OdGePoint3d& upperLeft, const OdGePoint3d& lowerRight)
{
    assertWriteEnabled();
    m_upperLeft = upperLeft;
    m_lowerRight = lowerRight;
}

void OdDbOle2Frame::getCompoundDocument(OdStreamBuf& stream) const
{
    // An empty document leaves the stream untouched, and data() of an empty vector, which may be
    // null, is not passed on.
    if (!m_document.empty())
        stream.putBytes(m_document.data(), std::uint32_t(m_document.size()));
}

void OdDbOle2Frame::setCompoundDocument(const std::vector<std::uint8_t>& document)
{
    assertWriteEnabled();
    m_document = document;
}

OdResult OdDbOle2Frame::getGeomExtents(OdGeExtents3d& extents) const
{
    // The box starts as a single point and grows to the second, so it does not matter which corner
    // is larger: (0,5) and (4,0) span (0,0) to (4,5).
    extents = OdGeExtents3d(m_upperLeft, m_upperLeft);
    extents.addPoint(m_lowerRight);
    return eOk;
}

OdResult OdDbOle2Frame::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // Only the two corners are mapped. No angle is stored, so after a turn the frame is still just
    // what these two points span.
    m_upperLeft = transform.transformPoint(m_upperLeft);
    m_lowerRight = transform.transformPoint(m_lowerRight);
    return eOk;
}

void OdDbOle2Frame::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbOle2Frame"));
    filer->wrInt16(70, m_version);
    if (!m_userType.isEmpty())
        filer->wrString(3, m_userType);
    filer->wrPoint3d(10, m_upperLeft);
    filer->wrPoint3d(11, m_lowerRight);
    filer->wrInt16(71, m_type);
    filer->wrInt16(72, m_tileMode);
    filer->wrInt32(90, std::int32_t(m_document.size()));
    // The last chunk takes what is left: 300 bytes go out as 127, 127 and 46, and an empty
    // document writes no chunk after its size of 0.
    for (std::size_t at = 0; at < m_document.size(); at += kChunkBytes)
        filer->wrBinaryChunk(310, m_document.data() + at, std::uint32_t(std::min(kChunkBytes, m_document.size() - at)));
    filer->wrString(1, OdString(u"OLE"));
}

OdResult OdDbOle2Frame::dxfInFields(OdDbDxfFiler* filer)
{
    // The document is gathered from its chunks; a new read starts it afresh.
    m_document.clear();
    return OdDbEntity::dxfInFields(filer);
}

bool OdDbOle2Frame::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    // Group codes are reused between subclasses, so a 10 or 70 under another marker belongs to the
    // base class.
    if (subclass != OdString(u"AcDbOle2Frame"))
        return OdDbEntity::dxfInField(filer, code, subclass);
    switch (code) {
    case 70:
        m_version = filer->rdInt16();
        return true;
    case 3:
        m_userType = filer->rdString();
        return true;
    case 10:
        m_upperLeft = filer->rdPoint3d();
        return true;
    case 11:
        m_lowerRight = filer->rdPoint3d();
        return true;
    case 71:
        m_type = filer->rdInt16();
        return true;
    case 72:
        m_tileMode = filer->rdInt16();
        return true;
    case 90:
        filer->rdInt32();
        return true; // the size follows from the chunks
    case 310: {
        const std::vector<std::uint8_t> chunk = filer->rdBinaryChunk();
        // Chunks are joined in order of arrival, whatever their length, so the order of the groups
        // is what keeps the bytes intact.
        m_document.insert(m_document.end(), chunk.begin(), chunk.end());
        return true;
    }
    case 1:
        filer->rdString();
        return true; // the end marker, written again
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

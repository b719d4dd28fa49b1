/*
 * Places a PDF page in the drawing and keeps its DXF groups intact across a read and a write.
 * Geometry is derived on demand: pageCorners asks the registered renderer for the page's size, and
 * the extents are built from those corners. Reading fills both the typed members and m_groups;
 * writing replays m_groups with current member values put in, or writes a full set from the
 * members when there are no groups.
 */
#include "platform/drawing/db/OdDbPdfReference.h"

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdDbPdfPageRenderer.h"

#include <algorithm>
#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbPdfReference, OdDbEntity, "PDFUNDERLAY")

namespace {
const char16_t* const kUnderlaySubclass = u"AcDbUnderlayReference";
// Degrees in one radian: angles are radians in memory and degrees in DXF, so writing multiplies by
// this and reading divides.
constexpr double kUnderlayDegrees = 180.0 / 3.14159265358979323846;
} // namespace

void OdDbPdfReference::setDefinitionId(OdDbObjectId id)
{
    assertWriteEnabled();
    m_definitionId = id;
}

void OdDbPdfReference::setPosition(const OdGePoint3d& position)
{
    assertWriteEnabled();
    m_position = position;
}

void OdDbPdfReference::setScaleFactors(const OdGeVector3d& scale)
{
    assertWriteEnabled();
    m_scale = scale;
}

void OdDbPdfReference::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation = angle;
}

bool OdDbPdfReference::pageCorners(OdGePoint3d corners[4]) const
{
    OdDbPdfPageRenderer* renderer = odPdfPageRenderer();
    OdDbPdfDefinitionPtr definition = OdDbPdfDefinition::cast(m_definitionId.openObject());
    double width = 0.0;
    double height = 0.0;
    // The tests run in this order because pageSize needs both a renderer and an opened definition.
    // On false the corners are left unset.
    if (renderer == nullptr || definition.isNull() || !renderer->pageSize(*definition, width, height))
        return false;
    // The page's edges as drawing vectors. A page 8.5 by 11 at scale 2, turned 90 degrees, gives
    // across = (0, 17, 0) and up = (-22, 0, 0), up to rounding.
    const OdGeVector3d across(std::cos(m_rotation) * width * m_scale.x, std::sin(m_rotation) * width * m_scale.x, 0);
    const OdGeVector3d up(-std::sin(m_rotation) * height * m_scale.y, std::cos(m_rotation) * height * m_scale.y, 0);
    corners[0] = m_position;
    corners[1] = m_position + across;
    corners[2] = m_position + across + up;
    corners[3] = m_position + up;
    return true;
}

OdPdfKeyPE::Parameters OdDbPdfReference::keyParameters() const
{
    // Clamping comes before the narrowing to 8 bits, so a stored contrast of 200 is keyed as 100
    // while the member keeps 200. Flags of 10 (2 + 8) give monochrome 0 and adjust 1.
    return {static_cast<std::uint8_t>(std::clamp(m_contrast, 0, 100)),
            static_cast<std::uint8_t>(std::clamp(m_fade, 0, 100)),
            static_cast<std::uint8_t>((m_flags & kMonochrome) != 0),
            static_cast<std::uint8_t>((m_flags & kAdjustForBackground) != 0)};
}

OdResult OdDbPdfReference::getGeomExtents(OdGeExtents3d& extents) const
{
    // Cleared first, so a failed call does not leave the caller's earlier box in place.
    extents = OdGeExtents3d();
    OdGePoint3d corners[4];
    if (!pageCorners(corners))
        return eNullExtents;
    for (const OdGePoint3d& corner : corners)
        extents.addPoint(corner);
    return eOk;
}

OdResult OdDbPdfReference::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // The page stays a page: turned and scaled as its base direction is.
    OdGeVector3d across(std::cos(m_rotation), std::sin(m_rotation), 0);
    // The transformed unit vector yields both results: its direction is the new rotation, its
    // length the scale factor. Doubling with a quarter turn takes a rotation of 30 degrees to 120
    // and a scale of (1,1,1) to (2,2,2).
    across.transformBy(transform);
    const double factor = across.length();
    // Written as a negation so that NaN is refused along with zero. No member has changed yet, so
    // a refused transform leaves the underlay as it was.
    if (!(factor > 0))
        return eInvalidInput;
    m_position.transformBy(transform);
    m_rotation = std::atan2(across.y, across.x);
    m_scale = m_scale * factor;
    return eOk;
}

void OdDbPdfReference::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(kUnderlaySubclass));
    // Without kept groups, as for an underlay built by the program, every field is written from
    // the members.
    if (m_groups.empty()) {
        filer->wrObjectId(340, m_definitionId);
        filer->wrPoint3d(10, m_position);
        filer->wrDouble(41, m_scale.x);
        filer->wrDouble(42, m_scale.y);
        filer->wrDouble(43, m_scale.z);
        filer->wrDouble(50, m_rotation * kUnderlayDegrees);
        filer->wrVector3d(210, m_normal);
        filer->wrUInt8(280, static_cast<std::uint8_t>(m_flags));
        filer->wrUInt8(281, static_cast<std::uint8_t>(m_contrast));
        filer->wrUInt8(282, static_cast<std::uint8_t>(m_fade));
        return;
    }
    // A look the file left out, or gave a number its 8 bits cannot hold, is
    // written as the one this underlay is shown with: left out, other
    // readers take theirs, which need not be ours (shown, full contrast).
    bool lookWritten[3] = {false, false, false};
    for (const DxfItem& item : m_groups)
        if (item.code >= 280 && item.code <= 282)
            lookWritten[item.code - 280] = true;
    bool looksDone = false;
    // Runs at most once, and fills in only the codes not marked above. If the groups hold 280
    // alone, 281 and 282 are added from the members.
    const auto writeMissingLooks = [&] {
        if (looksDone)
            return;
        looksDone = true;
        const int looks[3] = {m_flags, m_contrast, m_fade};
        for (int i = 0; i < 3; ++i)
            if (!lookWritten[i])
                filer->wrUInt8(280 + i, static_cast<std::uint8_t>(looks[i]));
    };
    // Each item is a copy, so patching its value leaves m_groups as it was read.
    for (DxfItem item : m_groups) {
        if (item.code == 71 || item.code == 11) // the clip boundary follows the looks
            writeMissingLooks();
        switch (item.code) {
        case 340:
            filer->wrObjectId(340, m_definitionId);
            // This group is already written from the member; continue skips dxfWriteItem, which
            // would write it a second time.
            continue;
        case 10:
            filer->wrPoint3d(10, m_position);
            continue;
        case 41:
            item.x = m_scale.x;
            break;
        case 42:
            item.x = m_scale.y;
            break;
        case 43:
            item.x = m_scale.z;
            break;
        case 50:
            item.x = m_rotation * kUnderlayDegrees;
            break;
        // Other groups, such as the normal and the looks, go back as read; this class has no
        // setters for those two.
        default:
            break;
        }
        dxfWriteItem(filer, item);
    }
    // Covers groups without a clip boundary; otherwise the looks are already out and this does
    // nothing.
    writeMissingLooks();
}

OdResult OdDbPdfReference::dxfInFields(OdDbDxfFiler* filer)
{
    return dxfInFieldsKeeping(filer, OdString(kUnderlaySubclass), m_groups);
}

bool OdDbPdfReference::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    if (subclass != OdString(kUnderlaySubclass))
        return OdDbEntity::dxfInField(filer, code, subclass);
    switch (code) {
    case 340:
        m_definitionId = filer->rdObjectId();
        return true;
    case 10:
        m_position = filer->rdPoint3d();
        return true;
    case 41:
        m_scale.x = filer->rdDouble();
        return true;
    case 42:
        m_scale.y = filer->rdDouble();
        return true;
    case 43:
        m_scale.z = filer->rdDouble();
        return true;
    case 50:
        m_rotation = filer->rdDouble() / kUnderlayDegrees;
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    case 280:
        m_flags = filer->rdUInt8();
        return true;
    case 281:
        m_contrast = filer->rdUInt8();
        return true;
    case 282:
        m_fade = filer->rdUInt8();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

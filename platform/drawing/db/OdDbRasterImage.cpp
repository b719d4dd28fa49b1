/*
 * Holds a raster image's placement, pixel size and clip, and the definition object that names its
 * source file. Reading keeps the subclass's groups in m_groups and also copies the known ones into
 * fields; getters, setters and transforms work on the fields. Writing replays the kept groups in
 * their order with current field values put in, so groups the code does not interpret survive a
 * round trip. An object without kept groups gets a short fixed set instead.
 */
#include "platform/drawing/db/OdDbRasterImage.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbRasterImage, OdDbEntity, "IMAGE")
ODDB_DEFINE_MEMBERS(OdDbRasterImageDef, OdDbObject, "IMAGEDEF")

namespace {
OdGePoint3d pointOf(const DxfItem& item)
{
    return OdGePoint3d(item.x, item.y, item.z);
}
OdGeVector3d vectorOf(const DxfItem& item)
{
    return OdGeVector3d(item.x, item.y, item.z);
}
} // namespace

void OdDbRasterImage::setOrientation(const OdGePoint3d& origin, const OdGeVector3d& uPixel, const OdGeVector3d& vPixel)
{
    assertWriteEnabled();
    m_origin = origin;
    m_u = uPixel;
    m_v = vPixel;
}

void OdDbRasterImage::setImageSize(const OdGePoint2d& pixels)
{
    assertWriteEnabled();
    m_size = pixels;
}

// The vertices are in pixel coordinates, not drawing ones. Type 1 with exactly two vertices is
// taken as a rectangle given by opposite corners; otherwise the list is the outline itself, and an
// empty list means the whole image.
void OdDbRasterImage::setClipBoundary(int type, const std::vector<OdGePoint2d>& vertices)
{
    assertWriteEnabled();
    m_clipType = type;
    m_clip = vertices;
}

void OdDbRasterImage::getVertices(std::vector<OdGePoint3d>& vertices) const
{
    vertices.clear();
    // Pixel coordinates count from the centre of the top left pixel downwards.
    auto world = [this](const OdGePoint2d& p) { return m_origin + m_u * (p.x + 0.5) + m_v * (m_size.y - p.y - 0.5); };
    std::vector<OdGePoint2d> boundary;
    // The two corners are spread into four so that the outline can be drawn: (0, 0) and (10, 5)
    // give (0, 0), (10, 0), (10, 5), (0, 5).
    if (m_clipType == 1 && m_clip.size() == 2) {
        const OdGePoint2d a = m_clip[0];
        const OdGePoint2d b = m_clip[1];
        boundary = {a, OdGePoint2d(b.x, a.y), b, OdGePoint2d(a.x, b.y)};
    } else if (!m_clip.empty()) {
        boundary = m_clip;
    } else {
        // Pixel centres are whole numbers, so the image's edges lie half a pixel outside. For 100
        // by 50 pixels the first corner (-0.5, 49.5) maps to m_origin itself, and the third,
        // (99.5, -0.5), to m_origin + 100 u + 50 v.
        boundary = {OdGePoint2d(-0.5, m_size.y - 0.5), OdGePoint2d(m_size.x - 0.5, m_size.y - 0.5),
                    OdGePoint2d(m_size.x - 0.5, -0.5), OdGePoint2d(-0.5, -0.5)};
    }
    for (const OdGePoint2d& p : boundary)
        vertices.push_back(world(p));
    // Closes the outline by repeating its first point, unless the clip was already stored closed.
    if (vertices.size() > 1 && !vertices.front().isEqualTo(vertices.back()))
        vertices.push_back(vertices.front());
}

OdResult OdDbRasterImage::getGeomExtents(OdGeExtents3d& extents) const
{
    extents = OdGeExtents3d();
    std::vector<OdGePoint3d> vertices;
    getVertices(vertices);
    for (const OdGePoint3d& p : vertices)
        extents.addPoint(p);
    return extents.isValidExtents() ? eOk : eNullExtents;
}

OdResult OdDbRasterImage::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // Size and clip need no change: they are in pixels and follow the origin and the two per-pixel
    // vectors. As vectors, m_u and m_v take the turn and scale but not the translation.
    m_origin.transformBy(transform);
    m_u.transformBy(transform);
    m_v.transformBy(transform);
    return eOk;
}

void OdDbRasterImage::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbRasterImage"));
    // Writes type, count and vertices together, the count taken from the list so that the two
    // cannot disagree. An empty clip writes nothing.
    auto writeClip = [&] {
        if (m_clip.empty())
            return;
        filer->wrInt16(71, static_cast<std::int16_t>(m_clipType));
        filer->wrInt32(91, static_cast<std::int32_t>(m_clip.size()));
        for (const OdGePoint2d& p : m_clip)
            dxfWriteItem(filer, DxfItem::makePoint(14, p.x, p.y, 0.0, false));
    };
    if (m_groups.empty()) {
        filer->wrInt32(90, 0);
        filer->wrPoint3d(10, m_origin);
        filer->wrVector3d(11, m_u);
        filer->wrVector3d(12, m_v);
        dxfWriteItem(filer, DxfItem::makePoint(13, m_size.x, m_size.y, 0.0, false));
        writeClip();
        return;
    }
    bool clipWritten = false;
    for (const DxfItem& item : m_groups) {
        switch (item.code) {
        case 10:
            filer->wrPoint3d(10, m_origin);
            break;
        case 11:
            filer->wrVector3d(11, m_u);
            break;
        case 12:
            filer->wrVector3d(12, m_v);
            break;
        case 13:
            dxfWriteItem(filer, DxfItem::makePoint(13, m_size.x, m_size.y, 0.0, item.is3d));
            break;
        // The whole clip goes out here, whatever number of vertices was read; if it has been
        // emptied since, its groups simply drop out.
        case 71:
            writeClip();
            clipWritten = true;
            break;
        case 91:
        case 14:
            break; // the clip as it now is goes with group 71
        default:
            dxfWriteItem(filer, item);
            break;
        }
    }
    // Covers a clip set on an image whose kept groups had no group 71 to mark its place.
    if (!clipWritten)
        writeClip();
}

OdResult OdDbRasterImage::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = dxfInFieldsKeeping(filer, OdString(u"AcDbRasterImage"), m_groups);
    // Group 14 appends, so without clearing, a second read would add its vertices to the old ones.
    // Group 91 is not needed, as the list's size gives the count.
    m_clip.clear();
    m_clipType = 0;
    for (const DxfItem& item : m_groups) {
        switch (item.code) {
        case 10:
            m_origin = pointOf(item);
            break;
        case 11:
            m_u = vectorOf(item);
            break;
        case 12:
            m_v = vectorOf(item);
            break;
        case 13:
            m_size = OdGePoint2d(item.x, item.y);
            break;
        case 71:
            m_clipType = static_cast<int>(item.integer);
            break;
        case 14:
            m_clip.emplace_back(item.x, item.y);
            break;
        default:
            break;
        }
    }
    return result;
}

void OdDbRasterImageDef::setSourceFileName(const OdString& path)
{
    assertWriteEnabled();
    m_sourceFileName = path;
}

void OdDbRasterImageDef::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbObject::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbRasterImageDef"));
    if (m_groups.empty()) {
        filer->wrInt32(90, 0);
        filer->wrString(1, m_sourceFileName);
        dxfWriteItem(filer, DxfItem::makePoint(10, m_size.x, m_size.y, 0.0, false));
        return;
    }
    // Only the file name is taken from its field; the other groups, the size in group 10 among
    // them, go back as they were read.
    for (const DxfItem& item : m_groups) {
        if (item.code == 1)
            filer->wrString(1, m_sourceFileName);
        else
            dxfWriteItem(filer, item);
    }
}

OdResult OdDbRasterImageDef::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = dxfInFieldsKeeping(filer, OdString(u"AcDbRasterImageDef"), m_groups);
    for (const DxfItem& item : m_groups) {
        if (item.code == 1)
            m_sourceFileName = item.text;
        else if (item.code == 10)
            m_size = OdGePoint2d(item.x, item.y);
    }
    return result;
}

/*
 * Lays out, measures, transforms and files a single line of text. glyphBox measures the glyphs in
 * text coordinates, planeFrame turns that box and the alignment modes into an origin and two axes
 * in the text's plane, and drawingFrame carries these into the world for getGeomExtents and
 * adjustAlignment. The points are held in world coordinates, so layout and writing convert them to
 * the plane first. The setters only store their value: after a change of text, size or mode,
 * adjustAlignment or fitToBaseline has to be called to bring the stored position or size into
 * line.
 */
#include "platform/drawing/db/OdDbText.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGiConveyorGeometry.h"
#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/PlaneCoordinates.h"
#include "platform/drawing/db/TextStyleFont.h"
#include "platform/drawing/db/SymbolRecordReference.h"

#include <QString>

#include <algorithm>
#include <cmath>

ODDB_DEFINE_MEMBERS(OdDbText, OdDbEntity, "TEXT")

void OdDbText::setPosition(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
}
void OdDbText::setAlignmentPoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_alignment = p;
}
void OdDbText::setHeight(double h)
{
    // The negated test also refuses NaN, which fails every comparison; infinity passes it and
    // needs isfinite. A refused height leaves the text untouched.
    if (!(h > 0.0) || !std::isfinite(h))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_height = h;
}
void OdDbText::setWidthFactor(double f)
{
    if (!(f > 0.0))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_widthFactor = f;
}
void OdDbText::setRotation(double angle)
{
    assertWriteEnabled();
    m_rotation.setRadians(angle);
}
void OdDbText::setOblique(double angle)
{
    assertWriteEnabled();
    m_oblique.setRadians(angle);
}
void OdDbText::setTextString(const OdString& text)
{
    assertWriteEnabled();
    m_text = text;
}
void OdDbText::setTextStyle(OdDbObjectId styleId)
{
    assertWriteEnabled();
    m_styleId = styleId;
}
void OdDbText::setHorizontalMode(OdDb::TextHorzMode mode)
{
    assertWriteEnabled();
    m_hmode = mode;
}
void OdDbText::setVerticalMode(OdDb::TextVertMode mode)
{
    assertWriteEnabled();
    m_vmode = mode;
}
void OdDbText::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
}
void OdDbText::setNormal(const OdGeVector3d& n)
{
    assertWriteEnabled();
    m_normal = n;
}

namespace {

// Collects the box of what the text engine draws.
class GlyphBoxCollector : public OdGiConveyorGeometry
{
public:
    void polylineProc(int count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
    {
        Add(count, points);
    }
    void polygonProc(int count, const OdGePoint3d* points, const OdGeVector3d*, const OdGeVector3d*) override
    {
        Add(count, points);
    }
    bool empty = true;
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;

private:
    void Add(int count, const OdGePoint3d* points)
    {
        for (int i = 0; i < count; ++i) {
            const OdGePoint3d& p = points[i];
            // The first point sets all four sides. Growing from the initial zeros would pull the
            // box to the origin: glyphs from x = 2 to 5 would get left = 0.
            if (empty) {
                left = right = p.x;
                bottom = top = p.y;
                empty = false;
            }
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            bottom = std::min(bottom, p.y);
            top = std::max(top, p.y);
        }
    }
};

// A baseline or glyph width below this counts as zero, which keeps planeFrame and fitToBaseline
// from dividing by almost nothing.
constexpr double kShortestBaseline = 1e-12;

} // namespace

OdGiTextStyle OdDbText::engineStyle() const
{
    OdGiTextStyle style;
    if (OdDbTextStyleTableRecordPtr record = OdDbTextStyleTableRecord::cast(m_styleId.openObject());
        !record.isNull() && !record->isShapeFile()) {
        const QString file = record->fileName().toQString();
        // A shape font has no outlines here: the engine's own face stands in.
        if (file.endsWith(QLatin1String(".ttf"), Qt::CaseInsensitive) ||
            file.endsWith(QLatin1String(".ttc"), Qt::CaseInsensitive))
            style.setTtfDecriptor(TextStyleTtfDescriptor(*record));
    }
    style.setTextSize(m_height);
    // dxfInField stores the factor as filed, without the check of setWidthFactor, so one of zero
    // or less can arrive here and is drawn as 1.
    style.setXScale(m_widthFactor > 0 ? m_widthFactor : 1.0);
    style.setObliquingAngle(m_oblique.radians());
    return style;
}

OdDbText::GlyphBox OdDbText::glyphBox() const
{
    // Three sources are tried in turn: the hook's own measurement, the box of the drawn outlines,
    // and the text metric. An empty text goes straight to the metric and gets width 0.
    if (CZrDbRootExtension* hook = GetZrDbRootExtension(); hook && !m_text.isEmpty()) {
        const OdGiTextStyle style = engineStyle();
        const std::u16string& chars = m_text.text();
        // Measured glyph by glyph: a long text costs a small multiple of its length.
        if (double box[4]; hook->textBox(chars.c_str(), int(chars.size()), false, &style, box, nullptr))
            return {box[0], box[1], box[2], box[3]};
        GlyphBoxCollector collector;
        // Drawing at the origin along X and Y makes the collected points text coordinates already.
        // A drawing that gives no points falls through to the metric.
        if (hook->drawText(&collector, OdGePoint3d(0, 0, 0), OdGeVector3d(1, 0, 0), OdGeVector3d(0, 1, 0),
                           chars.c_str(), int(chars.size()), false, &style, nullptr) &&
            !collector.empty)
            return {collector.left, collector.bottom, collector.right, collector.top};
    }
    // Ten characters at height 0.2 and width factor 1 measure 0.2 x 0.6 x 10 = 1.2 wide and 0.2
    // high.
    return {0.0, 0.0, m_height * kCharacterWidthPerHeight * m_text.getLength() * m_widthFactor, m_height};
}

void OdDbText::drawingFrame(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const
{
    // Laid out in the text's own plane, from its points in that plane's
    // coordinates, and placed in the world through the plane's axes.
    planeFrame(origin, u, v);
    if (LiesFlatOnWorld(m_normal))
        return;
    const OdGeMatrix3d toWorld = PlaneToWorld(m_normal);
    origin = toWorld.transformPoint(origin);
    u = toWorld.transformVector(u);
    v = toWorld.transformVector(v);
}

void OdDbText::planeFrame(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const
{
    const OdGePoint3d position = FiledInPlane(m_normal, m_position);
    const OdGePoint3d alignment = FiledInPlane(m_normal, m_alignment);
    const double c = std::cos(m_rotation.radians()), s = std::sin(m_rotation.radians());
    u = OdGeVector3d(c, s, 0);
    v = OdGeVector3d(-s, c, 0);
    // Aligned or fitted text whose baseline or glyphs are too short to divide by also keeps this
    // origin, with the unit axes of its rotation.
    origin = position;
    if (isDefaultAlignment())
        return;
    const GlyphBox box = glyphBox();
    if (m_hmode == OdDb::kTextAlign || m_hmode == OdDb::kTextFit) {
        // The baseline runs from the position to the alignment point; the
        // glyphs' right edge meets the second point.
        const OdGeVector3d baseline(alignment.x - position.x, alignment.y - position.y, 0);
        const double length = baseline.length();
        if (length < kShortestBaseline || box.right <= kShortestBaseline)
            return;
        // Points 6 apart and glyphs reaching to 2 give a stretch of 3: u becomes 3 long, and v 3
        // long for aligned text but 1 for fitted. The direction comes from the two points, not
        // from the stored rotation.
        const double stretch = length / box.right;
        const OdGeVector3d along = baseline / length;
        u = along * stretch;
        v = OdGeVector3d(-along.y, along.x, 0) * (m_hmode == OdDb::kTextAlign ? stretch : 1.0);
        return;
    }
    double dx = 0.0;
    switch (m_hmode) {
    case OdDb::kTextCenter:
    case OdDb::kTextMid:
        // Centres the ink rather than the advance: a box from 0.1 to 2.1 gives dx = -1.1.
        dx = -(box.left + box.right) / 2.0;
        break;
    case OdDb::kTextRight:
        dx = -box.right;
        break;
    default:
        break;
    }
    // kTextMid centres vertically whatever the vertical mode says. Middle and top go by the
    // nominal height, so the letters used don't move the baseline: height 0.2 gives -0.1 and -0.2.
    // Bottom goes by the glyphs: descenders to -0.05 raise the baseline by 0.05.
    double dy = 0.0;
    if (m_hmode == OdDb::kTextMid || m_vmode == OdDb::kTextVertMid)
        dy = -m_height / 2.0;
    else if (m_vmode == OdDb::kTextTop)
        dy = -m_height;
    else if (m_vmode == OdDb::kTextBottom)
        dy = -std::min(box.bottom, 0.0); // the descenders rest on the point
    // The offsets are in text coordinates and so go through the axes: at a rotation of 90 degrees
    // u is (0, 1), and dx = -1 moves the origin down by 1.
    origin = alignment + u * dx + v * dy;
}

void OdDbText::adjustAlignment(OdDbDatabase*)
{
    // For aligned and fitted text the position is one end of the baseline, an input to the layout
    // and not a result of it.
    if (isDefaultAlignment() || m_hmode == OdDb::kTextAlign || m_hmode == OdDb::kTextFit)
        return;
    OdGePoint3d origin;
    OdGeVector3d u, v;
    drawingFrame(origin, u, v);
    // Asserted only here, so that a text with nothing to recompute need not be open for writing.
    assertWriteEnabled();
    m_position = origin;
}

void OdDbText::fitToBaseline()
{
    if (m_hmode != OdDb::kTextAlign && m_hmode != OdDb::kTextFit)
        return;
    const OdGePoint3d position = FiledInPlane(m_normal, m_position);
    const OdGePoint3d alignment = FiledInPlane(m_normal, m_alignment);
    const double length = std::hypot(alignment.x - position.x, alignment.y - position.y);
    const GlyphBox box = glyphBox();
    if (length < kShortestBaseline || box.right <= kShortestBaseline)
        return;
    // The glyphs' width grows with the height and with the width factor alike.
    const double stretch = length / box.right;
    assertWriteEnabled();
    // With a baseline of 6 and glyphs reaching to 2, aligned text goes from height 0.2 to 0.6, and
    // fitted text from width factor 1 to 3. The glyphs then span the baseline by themselves, so
    // planeFrame's stretch comes out at about 1.
    if (m_hmode == OdDb::kTextAlign)
        m_height *= stretch;
    else
        m_widthFactor *= stretch;
}

OdResult OdDbText::getGeomExtents(OdGeExtents3d& extents) const
{
    const GlyphBox box = glyphBox();
    OdGePoint3d origin;
    OdGeVector3d u, v;
    drawingFrame(origin, u, v);
    // Across the baseline the box holds the baseline and the full height;
    // along it, the glyphs' ink. The frame is where the text lies in the
    // world (a mirrored text's runs against the world's X axis).
    const double bottom = std::min(box.bottom, 0.0), top = std::max(box.top, m_height);
    // Replaces what the caller passed in instead of extending it.
    extents = OdGeExtents3d();
    const double corners[4][2] = {{box.left, bottom}, {box.right, bottom}, {box.right, top}, {box.left, top}};
    // A rotated text can have its extremes at any of the four corners, so two opposite ones would
    // not do.
    for (const auto& k : corners)
        extents.addPoint(origin + u * k[0] + v * k[1]);
    return eOk;
}

OdResult OdDbText::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // The baseline and the up direction in the world, through the text's plane.
    const OdGeMatrix3d toWorld = PlaneToWorld(m_normal);
    // Both directions must be taken before the normal and the rotation change below, as they rest
    // on the old values.
    const double c = std::cos(m_rotation.radians()), s = std::sin(m_rotation.radians());
    const OdGeVector3d dir = transform.transformVector(toWorld.transformVector(OdGeVector3d(c, s, 0)));
    const OdGeVector3d up = transform.transformVector(toWorld.transformVector(OdGeVector3d(-s, c, 0)));
    m_position = transform.transformPoint(m_position);
    m_alignment = transform.transformPoint(m_alignment);
    // A transform that flattens either direction to nothing still moves the points, but leaves
    // normal, rotation and size as they were, which also avoids dividing by a zero length.
    if (!dir.isZeroLength() && !up.isZeroLength()) {
        // The plane goes with the text: a mirror turns its normal over, so
        // that the text reads mirrored where it lands.
        if (const OdGeVector3d normal = dir.crossProduct(up); !normal.isZeroLength())
            m_normal = normal.normal();
        const OdGeVector3d along = WorldToPlane(m_normal).transformVector(dir);
        m_rotation.setRadians(std::atan2(along.y, along.x));
        // The glyph width grows with height times width factor, so the factor takes only the
        // ratio. Scaling by 4 along and 2 up turns height 0.2 into 0.4 and factor 1 into 2, which
        // makes the text 4 times as wide.
        m_widthFactor *= dir.length() / up.length();
        m_height *= up.length();
    }
    return eOk;
}

void OdDbText::dxfOutFields(OdDbDxfFiler* filer) const
{
    dxfOutTextFields(filer);
    static const OdString kSubclass(u"AcDbText"); // made once for the many objects of a drawing
    // The same marker is written a second time, now for the vertical mode alone. Tagged text files
    // that mode as 74 instead, which is why dxfOutTextFields stops short of it.
    filer->wrSubclassMarker(kSubclass);
    filer->wrInt16(73, static_cast<std::int16_t>(m_vmode));
}

void OdDbText::dxfOutTextFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    static const OdString kSubclass(u"AcDbText");
    filer->wrSubclassMarker(kSubclass);
    filer->wrDoubleOrDefault(39, m_thickness, 0.0);
    // Both points as filed, in the text's own plane.
    filer->wrPoint3d(10, FiledInPlane(m_normal, m_position));
    filer->wrDouble(40, m_height);
    filer->wrString(1, m_text);
    filer->wrAngle(50, m_rotation.degrees());
    filer->wrDouble(41, m_widthFactor);
    filer->wrAngle(51, m_oblique.degrees());
    filer->wrName(7, symbolRecordName(m_styleId, OdString(u"Standard")));
    filer->wrInt16(71, m_generation);
    filer->wrInt16(72, static_cast<std::int16_t>(m_hmode));
    filer->wrPoint3d(11, FiledInPlane(m_normal, m_alignment));
    filer->wrExtrusion(210, m_normal);
}

OdResult OdDbText::dxfInFields(OdDbDxfFiler* filer)
{
    // 10 and 11 are in the coordinates of the plane given by 210, which is written after them.
    // They can't be converted as they arrive, so both points and the normal are handed over for
    // the whole read.
    OdGePoint3d* const points[] = {&m_position, &m_alignment};
    return ReadFieldsWithPlanePoints(points, m_normal, [&] { return OdDbEntity::dxfInFields(filer); });
}

bool OdDbText::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 39:
        m_thickness = filer->rdDouble();
        return true;
    case 10:
        m_position = filer->rdPoint3d();
        m_positionFiled = true;
        return true;
    case 40:
        m_height = filer->rdDouble();
        return true;
    case 1:
        m_text = filer->rdString();
        return true;
    case 50:
        m_rotation.setDegrees(filer->rdAngle());
        return true;
    case 41:
        m_widthFactor = filer->rdDouble();
        return true;
    case 51:
        m_oblique.setDegrees(filer->rdAngle());
        return true;
    case 7:
        m_styleId = dxfReadSymbolRecordId(filer, &OdDbDatabase::getTextStyleTableId);
        return true;
    case 71:
        m_generation = filer->rdInt16();
        return true;
    case 72:
        // A number outside the enum is kept: planeFrame then shifts nothing along the baseline,
        // and writing files the same number again.
        m_hmode = static_cast<OdDb::TextHorzMode>(filer->rdInt16());
        return true;
    case 11:
        m_alignment = filer->rdPoint3d();
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    case 73:
        m_vmode = static_cast<OdDb::TextVertMode>(filer->rdInt16());
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

void OdDbText::subCollectReferences(std::vector<OdDbObjectId>& ids) const
{
    OdDbEntity::subCollectReferences(ids);
    if (!m_styleId.isNull())
        ids.push_back(m_styleId);
}

OdResult OdDbText::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                  const OdGeMatrix3d&, OdGePoint3dArray& points) const
{
    // Other modes add nothing and still return eOk, so a caller has to look at the array to learn
    // whether a point was found.
    if (mode == OdDb::kOsModeIns)
        points.push_back(position());
    return eOk;
}

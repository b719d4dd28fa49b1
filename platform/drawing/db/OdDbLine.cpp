/*
 * Keeps a line's plan coordinates in the object itself, and its heights, thickness and normal in
 * an optional extras record. The getters answer the defaults while extras() is null. Setters,
 * transforms and DXF reading all store through keepHeights and keepExtrusion, which create, fill
 * and trim that record. Each of these two helpers takes both of its values at once, so a caller
 * that changes one must pass the present value of the other along.
 */
#include "platform/drawing/db/OdDbLine.h"

#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/CurvePiece.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbObjectExtras.h"

#include <cmath>

// A drawing holds millions of lines: a line is its object and entity
// properties (32 bytes) and its two ends in the plan, nothing more.
static_assert(sizeof(void*) != 8 || sizeof(OdDbLine) <= 64);

ODDB_DEFINE_MEMBERS(OdDbLine, OdDbCurve, "LINE")

std::vector<CurvePiece> OdDbLine::curvePieces() const
{
    return {CurvePiece::Line(startPoint(), endPoint())};
}

OdGePoint3d OdDbLine::startPoint() const
{
    return OdGePoint3d(m_startX, m_startY, extras() ? extras()->lineStartZ : 0.0);
}

OdGePoint3d OdDbLine::endPoint() const
{
    return OdGePoint3d(m_endX, m_endY, extras() ? extras()->lineEndZ : 0.0);
}

void OdDbLine::setStartPoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_startX = p.x;
    m_startY = p.y;
    // The far end's height is read back and passed on unchanged; passing 0 here would flatten that
    // end.
    keepHeights(p.z, extras() ? extras()->lineEndZ : 0.0);
}

void OdDbLine::setEndPoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_endX = p.x;
    m_endY = p.y;
    keepHeights(extras() ? extras()->lineStartZ : 0.0, p.z);
}

// The early return needs extras() to be null: an existing record may hold older heights, which
// zeros must overwrite. A line with ends at heights 5 and 0 that moves into the plan stores 0 and
// 0 first, and dropEmptyExtras() then looks at the result.
void OdDbLine::keepHeights(double startZ, double endZ)
{
    // A height of -0 is kept as it came, so the line files as it was read.
    const auto isPlusZero = [](double z) { return z == 0.0 && !std::signbit(z); };
    if (isPlusZero(startZ) && isPlusZero(endZ) && !extras())
        return;
    OdDbObjectExtras& kept = extrasForChange();
    kept.lineStartZ = startZ;
    kept.lineEndZ = endZ;
    dropEmptyExtras();
}

void OdDbLine::setThickness(double t)
{
    assertWriteEnabled();
    keepExtrusion(t, normal());
}

void OdDbLine::setNormal(const OdGeVector3d& n)
{
    assertWriteEnabled();
    keepExtrusion(thickness(), n);
}

double OdDbLine::thickness() const
{
    return extras() ? extras()->thickness : 0.0;
}

OdGeVector3d OdDbLine::normal() const
{
    return extras() ? extras()->normal : OdGeVector3d(0, 0, 1);
}

// Follows the scheme of keepHeights: defaults are skipped just when there is no record, since an
// existing one may hold an earlier thickness or normal to replace.
void OdDbLine::keepExtrusion(double thickness, const OdGeVector3d& normal)
{
    if (thickness == 0.0 && normal == OdGeVector3d(0, 0, 1) && !extras())
        return;
    OdDbObjectExtras& kept = extrasForChange();
    kept.thickness = thickness;
    kept.normal = normal;
    dropEmptyExtras();
}

OdResult OdDbLine::getGeomExtents(OdGeExtents3d& extents) const
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    const OdGePoint3d start = startPoint(), end = endPoint();
    extents = OdGeExtents3d();
    extents.addPoint(start);
    extents.addPoint(end);
    // Thickness extrudes the line along its normal, so both ends are added again at the far side.
    // A line from (0,0,0) to (10,5,0) with thickness 3 along Z gets the box (0,0,0) to (10,5,3).
    if (thickness() != 0.0) {
        const OdGeVector3d up = normal() * thickness();
        extents.addPoint(start + up);
        extents.addPoint(end + up);
    }
    return eOk;
}

OdResult OdDbLine::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    // Both ends are computed before either is stored, and heights follow through keepHeights.
    const OdGePoint3d start = transform.transformPoint(startPoint()), end = transform.transformPoint(endPoint());
    m_startX = start.x;
    m_startY = start.y;
    m_endX = end.x;
    m_endY = end.y;
    keepHeights(start.z, end.z);
    OdGeVector3d n = transform.transformVector(normal());
    // A normal that collapses to zero length gives no direction to store, so thickness and normal
    // then stay as they were.
    if (!n.isZeroLength()) {
        // The length is taken before n is normalized, because it is the factor by which thickness
        // grows. Scaling by 2 turns the normal (0,0,1) into (0,0,2), so a thickness of 3 becomes 6
        // and the stored normal is (0,0,1) again.
        const double scale = n.length();
        keepExtrusion(thickness() * scale, n.normalize());
    }
    return eOk;
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    static const OdString kSubclass(u"AcDbLine"); // made once for the many lines of a drawing
    filer->wrSubclassMarker(kSubclass);
    filer->wrDoubleOrDefault(39, thickness(), 0.0);
    filer->wrPoint3d(10, startPoint());
    filer->wrPoint3d(11, endPoint());
    filer->wrExtrusion(210, normal());
}

// Groups may come in any order, as each case rereads the value it doesn't set and stores the pair.
// Fields are written directly, without the write check of the setters.
bool OdDbLine::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10: {
        const OdGePoint3d p = filer->rdPoint3d();
        m_startX = p.x;
        m_startY = p.y;
        keepHeights(p.z, extras() ? extras()->lineEndZ : 0.0);
        return true;
    }
    case 11: {
        const OdGePoint3d p = filer->rdPoint3d();
        m_endX = p.x;
        m_endY = p.y;
        keepHeights(extras() ? extras()->lineStartZ : 0.0, p.z);
        return true;
    }
    case 39:
        keepExtrusion(filer->rdDouble(), normal());
        return true;
    case 210:
        keepExtrusion(thickness(), filer->rdVector3d());
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

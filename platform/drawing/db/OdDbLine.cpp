#include "platform/drawing/db/OdDbLine.h"

#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/CurvePiece.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbObjectExtras.h"

// A drawing holds millions of lines: a line is its object and entity
// properties (32 bytes) and its two ends, nothing more.
static_assert(sizeof(void*) != 8 || sizeof(OdDbLine) <= 80);

ODDB_DEFINE_MEMBERS(OdDbLine, OdDbCurve, "LINE")

std::vector<CurvePiece> OdDbLine::curvePieces() const
{
    return {CurvePiece::Line(m_start, m_end)};
}

void OdDbLine::setStartPoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_start = p;
}

void OdDbLine::setEndPoint(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_end = p;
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
    extents = OdGeExtents3d();
    extents.addPoint(m_start);
    extents.addPoint(m_end);
    if (thickness() != 0.0) {
        const OdGeVector3d up = normal() * thickness();
        extents.addPoint(m_start + up);
        extents.addPoint(m_end + up);
    }
    return eOk;
}

OdResult OdDbLine::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    m_start = transform.transformPoint(m_start);
    m_end = transform.transformPoint(m_end);
    OdGeVector3d n = transform.transformVector(normal());
    if (!n.isZeroLength()) {
        const double scale = n.length();
        keepExtrusion(thickness() * scale, n.normalize());
    }
    return eOk;
}

void OdDbLine::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbLine"));
    filer->wrDouble(39, thickness());
    filer->wrPoint3d(10, m_start);
    filer->wrPoint3d(11, m_end);
    filer->wrVector3d(210, normal());
}

bool OdDbLine::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_start = filer->rdPoint3d();
        return true;
    case 11:
        m_end = filer->rdPoint3d();
        return true;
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

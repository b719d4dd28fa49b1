/*
 * Implements a point entity with a position, a thickness drawn out along its normal, and an angle.
 * Extents and transformation work from the position and normal, and the node snap returns the
 * position. dxfOutFields and dxfInField share the codes 10, 39, 210 and 50, so a change to one
 * needs the same change in the other.
 */
#include "platform/drawing/db/OdDbPoint.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"

ODDB_DEFINE_MEMBERS(OdDbPoint, OdDbEntity, "POINT")

void OdDbPoint::setPosition(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_position = p;
}

void OdDbPoint::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
}

void OdDbPoint::setNormal(const OdGeVector3d& n)
{
    assertWriteEnabled();
    m_normal = n;
}

void OdDbPoint::setEcsRotation(double angle)
{
    assertWriteEnabled();
    // Takes radians, while DXF carries the angle in degrees: pi/2 here is filed as 90.
    m_ecsRotation.setRadians(angle);
}

OdResult OdDbPoint::getGeomExtents(OdGeExtents3d& extents) const
{
    // The box starts as the bare position; thickness 5 along normal (0, 0, 1) at (1, 2, 0)
    // stretches it to (1, 2, 5), and a negative thickness stretches it the other way.
    extents = OdGeExtents3d(m_position, m_position);
    if (m_thickness != 0.0)
        extents.addPoint(m_position + m_normal * m_thickness);
    return eOk;
}

OdResult OdDbPoint::transformBy(const OdGeMatrix3d& transform)
{
    assertWriteEnabled();
    m_position = transform.transformPoint(m_position);
    const OdGeVector3d n = transform.transformVector(m_normal);
    // A transform that flattens the normal to nothing keeps the old one, since a zero vector has
    // no direction to normalise.
    if (!n.isZeroLength())
        m_normal = n.normal();
    return eOk;
}

void OdDbPoint::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbPoint"));
    filer->wrPoint3d(10, m_position);
    filer->wrDoubleOrDefault(39, m_thickness, 0.0);
    filer->wrExtrusion(210, m_normal);
    filer->wrAngle(50, m_ecsRotation.degrees());
}

bool OdDbPoint::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_position = filer->rdPoint3d();
        return true;
    case 39:
        m_thickness = filer->rdDouble();
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    case 50:
        m_ecsRotation.setDegrees(filer->rdAngle());
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

OdResult OdDbPoint::getOsnapPoints(OdDb::OsnapMode mode, OdGsMarker, const OdGePoint3d&, const OdGePoint3d&,
                                   const OdGeMatrix3d&, OdGePoint3dArray& points) const
{
    // Other modes add nothing and still return eOk.
    if (mode == OdDb::kOsModeNode)
        points.push_back(position());
    return eOk;
}

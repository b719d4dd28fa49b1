/*
 * Presents a circle to OdDbCurve as one full-turn arc, so points, distances and area are worked
 * out there, with the angle in radians as the parameter. The normal fixes both the circle's plane
 * and the direction its thickness runs. Where a setter or transformBy tests its input, it does so
 * before assertWriteEnabled, so a refused call leaves the circle as it was. The centre is a world
 * point in memory and is turned into coordinates of the circle's plane for filing.
 */
#include "platform/drawing/db/OdDbCircle.h"

#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/CurvePiece.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/PlaneCoordinates.h"

#include <cmath>
#include <limits>
#include <numbers>

ODDB_DEFINE_MEMBERS(OdDbCircle, OdDbCurve, "CIRCLE")

std::vector<CurvePiece> OdDbCircle::curvePieces() const
{
    const OdGeVector3d xAxis = OdGeMatrix3d::planeToWorld(m_normal).transformVector(OdGeVector3d(1, 0, 0));
    return {CurvePiece::Arc(m_center, m_normal, xAxis, m_radius, 0.0, 2.0 * std::numbers::pi)};
}

double OdDbCircle::pieceParamSpan(std::size_t) const
{
    return 2.0 * std::numbers::pi;
}

void OdDbCircle::setCenter(const OdGePoint3d& p)
{
    assertWriteEnabled();
    m_center = p;
}

void OdDbCircle::setRadius(double r)
{
    // Written as !(r > 0.0) so that NaN, which fails every ordered comparison, is refused along
    // with zero and negative values; infinity passes this half and is caught by isfinite.
    if (!(r > 0.0) || !std::isfinite(r))
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_radius = r;
}

void OdDbCircle::setThickness(double t)
{
    assertWriteEnabled();
    m_thickness = t;
}

void OdDbCircle::setNormal(const OdGeVector3d& n)
{
    if (n.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    m_normal = n.normal();
}

OdResult OdDbCircle::getGeomExtents(OdGeExtents3d& extents) const
{
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    // Half-extent along each world axis of a circle in the plane of its normal.
    const OdGeVector3d n = m_normal.normal();
    // A circle of radius 2 with normal (0, 0, 1) reaches 2 along X and Y and 0 along Z. The max
    // keeps rounding in the square of a normal's component from putting a negative number under
    // the root.
    const double ex = m_radius * std::sqrt(std::max(0.0, 1.0 - n.x * n.x));
    const double ey = m_radius * std::sqrt(std::max(0.0, 1.0 - n.y * n.y));
    const double ez = m_radius * std::sqrt(std::max(0.0, 1.0 - n.z * n.z));
    const OdGeVector3d half(ex, ey, ez);
    extents = OdGeExtents3d(m_center - half, m_center + half);
    if (m_thickness != 0.0) {
        const OdGeVector3d up = n * m_thickness;
        extents.addPoint(m_center - half + up);
        extents.addPoint(m_center + half + up);
    }
    return eOk;
}

OdResult OdDbCircle::transformBy(const OdGeMatrix3d& transform)
{
    if (!oddbIsUniformScale(transform))
        return eNotApplicable;
    assertWriteEnabled();
    // The transform has passed as uniform, so the length of the moved X axis is the scale in every
    // direction: a length of 3 turns radius 2 into 6.
    const double scale = transform.transformVector(OdGeVector3d(1, 0, 0)).length();
    m_center = transform.transformPoint(m_center);
    m_radius *= scale;
    m_thickness *= scale;
    m_normal = transform.transformVector(m_normal).normal();
    return eOk;
}

void OdDbCircle::writeCircleFields(OdDbDxfFiler* filer) const
{
    static const OdString kSubclass(u"AcDbCircle"); // made once for the many objects of a drawing
    filer->wrSubclassMarker(kSubclass);
    filer->wrDoubleOrDefault(39, m_thickness, 0.0);
    filer->wrPoint3d(10, FiledInPlane(m_normal, m_center));
    filer->wrDouble(40, m_radius);
    filer->wrExtrusion(210, m_normal);
}

void OdDbCircle::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    writeCircleFields(filer);
}

OdResult OdDbCircle::dxfInFields(OdDbDxfFiler* filer)
{
    // Group 10 is written ahead of 210, so the centre's plane is not known when the centre is
    // read; both fields are handed over together with the base reading for that reason.
    return ReadFieldsWithPlanePoint(m_center, m_normal, [&] { return OdDbCurve::dxfInFields(filer); });
}

bool OdDbCircle::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 10:
        m_center = filer->rdPoint3d();
        return true;
    case 40:
        m_radius = filer->rdDouble();
        return true;
    case 39:
        m_thickness = filer->rdDouble();
        return true;
    case 210:
        m_normal = filer->rdExtrusion();
        return true;
    default:
        return OdDbEntity::dxfInField(filer, code, subclass);
    }
}

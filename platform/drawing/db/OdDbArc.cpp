/*
 * Describes an arc as a circle with two angles, and derives its curve piece, end points, extents
 * and DXF fields from them. Angles are measured in the plane of the normal, so pointAt and
 * curvePieces both go through planeToWorld to reach world directions. Equal start and end angles
 * count as a full turn wherever a sweep is needed.
 */
#include "platform/drawing/db/OdDbArc.h"

#include "platform/drawing/db/CZrDbExtension.h"
#include "platform/drawing/db/CurvePiece.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/WrappedAngle.h"

#include <cmath>
#include <numbers>

ODDB_DEFINE_MEMBERS(OdDbArc, OdDbCircle, "ARC")

namespace {
constexpr double kTwoPi = 2.0 * std::numbers::pi;

} // namespace

void OdDbArc::setStartAngle(double angle)
{
    assertWriteEnabled();
    m_startAngle.setRadians(WrappedAngle(angle));
}

void OdDbArc::setEndAngle(double angle)
{
    assertWriteEnabled();
    m_endAngle.setRadians(WrappedAngle(angle));
}

double OdDbArc::pieceParamSpan(std::size_t) const
{
    // The difference is wrapped, so an arc from 350 to 10 degrees gives -340 and hence a sweep of
    // 20. Equal angles give 0, which stands for the whole circle and not for an empty arc.
    const double sweep = WrappedAngle(m_endAngle.radians() - m_startAngle.radians());
    return sweep == 0.0 ? kTwoPi : sweep;
}

std::vector<CurvePiece> OdDbArc::curvePieces() const
{
    const OdGeVector3d xAxis = OdGeMatrix3d::planeToWorld(m_normal).transformVector(OdGeVector3d(1, 0, 0));
    return {CurvePiece::Arc(m_center, m_normal, xAxis, m_radius, startAngle(), pieceParamSpan(0))};
}

OdGePoint3d OdDbArc::pointAt(double angle) const
{
    const OdGeMatrix3d toWorld = OdGeMatrix3d::planeToWorld(m_normal);
    const OdGeVector3d local(m_radius * std::cos(angle), m_radius * std::sin(angle), 0.0);
    return m_center + toWorld.transformVector(local);
}

OdGePoint3d OdDbArc::startPoint() const
{
    return pointAt(m_startAngle.radians());
}
OdGePoint3d OdDbArc::endPoint() const
{
    return pointAt(m_endAngle.radians());
}

OdResult OdDbArc::getGeomExtents(OdGeExtents3d& extents) const
{
    // With an extension present its answer is final: nothing below runs, the thickness step
    // included.
    if (CZrDbExtension* hook = GetZrDbExtension())
        return hook->GetCurveExtents(this, extents, true, true); // the application measures exactly
    // Drops whatever the caller passed in, so the result covers this arc alone.
    extents = OdGeExtents3d();
    extents.addPoint(startPoint());
    extents.addPoint(endPoint());
    double sweep = WrappedAngle(m_endAngle.radians() - m_startAngle.radians());
    if (sweep == 0.0)
        sweep = kTwoPi;
    // The quadrant points the arc passes through.
    for (int q = 0; q < 4; ++q) {
        const double a = q * std::numbers::pi / 2.0;
        // Each quadrant is measured from the start angle before the comparison. For 350 to 10
        // degrees, quadrant 0 lies 10 past the start and is inside the sweep of 20, while 90 lies
        // 100 past it and is left out.
        if (WrappedAngle(a - m_startAngle.radians()) <= sweep)
            extents.addPoint(pointAt(a));
    }
    if (m_thickness != 0.0) {
        // Shifting a copy keeps the base extents, so the union spans both ends of the thickness.
        OdGeExtents3d top = extents;
        top.transformBy(OdGeMatrix3d::translation(m_normal.normal() * m_thickness));
        extents.addExt(top);
    }
    return eOk;
}

OdResult OdDbArc::transformBy(const OdGeMatrix3d& transform)
{
    if (!oddbIsUniformScale(transform))
        return eNotApplicable;
    // The end points are taken before the base call, which changes the circle that pointAt
    // computes them from.
    const OdGePoint3d s = transform.transformPoint(startPoint());
    const OdGePoint3d e = transform.transformPoint(endPoint());
    const OdResult res = OdDbCircle::transformBy(transform);
    if (res != eOk)
        return res;
    // From here m_normal and m_center are the transformed ones, and the new angles are read back
    // from the carried points.
    const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(m_normal);
    const OdGeVector3d ls = toPlane.transformVector(s - m_center);
    const OdGeVector3d le = toPlane.transformVector(e - m_center);
    // A mirror reverses the sense of travel; the arc keeps its points.
    const bool mirrored = transform.det() < 0;
    const double a0 = WrappedAngle(std::atan2(ls.y, ls.x));
    const double a1 = WrappedAngle(std::atan2(le.y, le.x));
    // An arc from 0 to 90 degrees mirrored across the X axis, its normal kept, has its points at 0
    // and 270. Swapped, it runs from 270 to 0 and still sweeps 90; unswapped, it would cover the
    // other 270.
    m_startAngle.setRadians(mirrored ? a1 : a0);
    m_endAngle.setRadians(mirrored ? a0 : a1);
    return eOk;
}

void OdDbArc::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    writeCircleFields(filer);
    filer->wrSubclassMarker(OdString(u"AcDbArc"));
    // Filed in degrees, while the accessors and setters work in radians.
    filer->wrAngle(50, m_startAngle.degrees());
    filer->wrAngle(51, m_endAngle.degrees());
}

bool OdDbArc::dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass)
{
    switch (code) {
    case 50:
        m_startAngle.setDegrees(filer->rdAngle());
        return true;
    case 51:
        m_endAngle.setDegrees(filer->rdAngle());
        return true;
    default:
        return OdDbCircle::dxfInField(filer, code, subclass);
    }
}

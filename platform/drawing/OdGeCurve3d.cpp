/*
 * Answers nearest-point and intersection queries for lines, segments, planes and circular arcs in
 * space. Lines and segments share one form, a point plus t times a direction, and differ in which
 * t they accept. Planes and arcs hold unit normals, which their distance and projection formulas
 * rely on, and their constructors throw on input that gives no direction. The intersection methods
 * write their result only when they return true.
 */
#include "platform/drawing/OdGeCurve3d.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/WrappedAngle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

} // namespace

const OdGePlane OdGePlane::kXYPlane;

bool OdGeLinearEnt3d::isParallelTo(const OdGeLinearEnt3d& other, const OdGeTol& tol) const
{
    return m_direction.isParallelTo(other.m_direction, tol);
}

OdGePoint3d OdGeLinearEnt3d::closestPointTo(const OdGePoint3d& point, const OdGeTol&) const
{
    const double lengthSquared = m_direction.lengthSqrd();
    // A direction of length zero leaves just the point, and the division below would fail.
    if (lengthSquared == 0.0)
        return m_point;
    const double t = clampParameter((point - m_point).dotProduct(m_direction) / lengthSquared);
    return m_point + m_direction * t;
}

bool OdGeLinearEnt3d::intersectWith(const OdGeLinearEnt3d& other, OdGePoint3d& intersection, const OdGeTol& tol) const
{
    const OdGeVector3d d1 = m_direction;
    const OdGeVector3d d2 = other.m_direction;
    const OdGeVector3d cross = d1.crossProduct(d2);
    const double crossSquared = cross.lengthSqrd();
    // Must come before the divisions by crossSquared, which is zero for parallel or zero-length
    // directions.
    if (d1.isZeroLength(tol) || d2.isZeroLength(tol) || isParallelTo(other, tol))
        return false;
    // Closest points of the two lines: p1 + t d1 and p2 + s d2.
    const OdGeVector3d w = other.m_point - m_point;
    // Crossing w with d2 removes the other line's unknown. From the origin along (2,0,0), against
    // (1,-1,0) along (0,2,0), both t and s are 0.5 and the lines meet at (1,0,0).
    const double t = w.crossProduct(d2).dotProduct(cross) / crossSquared;
    const double s = w.crossProduct(d1).dotProduct(cross) / crossSquared;
    const OdGePoint3d onThis = m_point + d1 * t;
    const OdGePoint3d onOther = other.m_point + d2 * s;
    if (!onThis.isEqualTo(onOther, tol))
        return false; // skew
    if (!containsParameter(t, tol) || !other.containsParameter(s, tol))
        return false;
    intersection = onThis;
    return true;
}

OdGeLine3d& OdGeLine3d::set(const OdGePoint3d& point, const OdGeVector3d& direction)
{
    m_point = point;
    m_direction = direction;
    return *this;
}

OdGeLineSeg3d& OdGeLineSeg3d::set(const OdGePoint3d& start, const OdGePoint3d& end)
{
    m_point = start;
    // Kept at full length, so that t = 0 is the start and t = 1 the end.
    m_direction = end - start;
    return *this;
}

bool OdGeLineSeg3d::containsParameter(double t, const OdGeTol& tol) const
{
    const double len = m_direction.length();
    // Turns the tolerance from a distance into a share of the length: 0.001 on a segment of length
    // 10 allows 0.0001 in t.
    const double slack = len > 0.0 ? tol.equalPoint() / len : 0.0;
    return t >= -slack && t <= 1.0 + slack;
}

double OdGeLineSeg3d::clampParameter(double t) const
{
    return std::clamp(t, 0.0, 1.0);
}

OdGePlanarEnt::OdGePlanarEnt(const OdGePoint3d& origin, const OdGeVector3d& normal) : m_origin(origin), m_normal(normal)
{
    bool ok = false;
    m_normal.normalize(OdGeContext::gTol, &ok);
    // A normal too short to normalize defines no plane.
    if (!ok)
        throw OdError(eInvalidInput);
}

void OdGePlanarEnt::getCoordSystem(OdGePoint3d& origin, OdGeVector3d& axis1, OdGeVector3d& axis2) const
{
    OdGePoint3d unusedOrigin;
    OdGeVector3d zAxis;
    // The axes follow from the normal alone, so planes with equal normals get the same ones
    // whatever their origins.
    OdGeMatrix3d::planeToWorld(m_normal).getCoordSystem(unusedOrigin, axis1, axis2, zAxis);
    origin = m_origin;
}

// Goes through the constructor, so a bad normal throws before the assignment and the plane stays
// as it was.
OdGePlane& OdGePlane::set(const OdGePoint3d& origin, const OdGeVector3d& normal)
{
    *this = OdGePlane(origin, normal);
    return *this;
}

double OdGePlane::signedDistanceTo(const OdGePoint3d& point) const
{
    return (point - m_origin).dotProduct(m_normal);
}

OdGePoint3d OdGePlane::closestPointTo(const OdGePoint3d& point) const
{
    return point - m_normal * signedDistanceTo(point);
}

bool OdGePlane::intersectWith(const OdGeLinearEnt3d& line, OdGePoint3d& intersection, const OdGeTol& tol) const
{
    const OdGeVector3d d = line.direction();
    const double along = d.dotProduct(m_normal);
    // `along` grows with the direction's length, so the limit grows too for lengths above 1. A
    // line lying in the plane is refused as well.
    if (std::fabs(along) <= tol.equalVector() * std::max(1.0, d.length()))
        return false;
    // A point 6 above the plane with a direction falling 2 per unit of t reaches it at t = 3.
    const double t = -signedDistanceTo(line.pointOnLine()) / along;
    const OdGePoint3d candidate = line.pointOnLine() + d * t;
    if (!line.isOn(candidate, tol))
        return false; // a bounded entity ends before the plane
    intersection = candidate;
    return true;
}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, double radius)
    : OdGeCircArc3d(center, normal, normal.perpVector(), radius, 0.0, kTwoPi)
{}

OdGeCircArc3d::OdGeCircArc3d(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& refVec,
                             double radius, double startAngle, double endAngle)
    : m_center(center), m_normal(normal.normal()), m_refVec(refVec.normal()), m_radius(radius),
      m_startAngle(startAngle), m_endAngle(endAngle)
{
    // A radius of 0 is accepted. `refVec` has to be perpendicular to `normal`, as evalPoint uses
    // it as the x axis of the arc's plane.
    if (radius < 0.0 || normal.isZeroLength() || refVec.isZeroLength())
        throw OdError(eInvalidInput);
}

bool OdGeCircArc3d::isClosed() const
{
    // The small slack lets a full turn that lost a little to rounding still count as closed.
    return m_endAngle - m_startAngle >= kTwoPi - 1e-12;
}

OdGePoint3d OdGeCircArc3d::evalPoint(double angle) const
{
    const OdGeVector3d y = m_normal.crossProduct(m_refVec);
    return m_center + m_refVec * (m_radius * std::cos(angle)) + y * (m_radius * std::sin(angle));
}

OdGePoint3d OdGeCircArc3d::closestPointTo(const OdGePoint3d& point, const OdGeTol& tol) const
{
    // Project into the arc's plane; the nearest circle point is along the
    // projected direction, or an end point when that angle is off the arc.
    OdGeVector3d inPlane = point - m_center;
    inPlane -= m_normal * inPlane.dotProduct(m_normal);
    if (inPlane.isZeroLength(tol))
        return startPoint(); // every circle point is equally near
    const double angle = m_refVec.angleTo(inPlane, m_normal);
    const double sweep = m_endAngle - m_startAngle;
    // Measured from the start angle and wrapped, so arcs that pass angle 0 work: 10° on an arc
    // from 350° to 390° is 20° into a sweep of 40°.
    if (isClosed() || WrappedAngle(angle - m_startAngle) <= sweep)
        return evalPoint(angle);
    // The distances are taken from the point itself, not its projection; both ends lie in the
    // arc's plane, so its height above it does not change which is nearer. A tie gives the start.
    const OdGePoint3d start = startPoint();
    const OdGePoint3d end = endPoint();
    return start.distanceTo(point) <= end.distanceTo(point) ? start : end;
}

/*
 * Holds the geometry of one plan segment, a line or a circular arc. An arc stores its centre,
 * radius, start angle and signed turn (positive counter-clockwise) as well as its two end points,
 * and the methods keep both descriptions in step. The stored ends are handed on unchanged wherever
 * possible instead of being recomputed from angles, so that joined segments keep meeting exactly.
 * Positions along a segment are parameters from 0 at the start to 1 at the end; paramOf finds
 * them, and pointAt, between and splitAt take them.
 */
#include "platform/drawing/OdGeCurveSeg2d.h"

#include <algorithm>
#include <cmath>

// Brings an angle into the range from 0 up to but not including 2 pi: -pi/2 becomes 3 pi/2.
double OdGeNormalizeAngle(double angle)
{
    double a = std::fmod(angle, kOdGeTwoPi);
    if (a < 0.0)
        a += kOdGeTwoPi;
    // Adding 2 pi to a tiny negative angle can round to 2 pi itself, which belongs at 0.
    if (a >= kOdGeTwoPi)
        a = 0.0;
    return a;
}

double OdGePlanTolerance(const OdGePoint2d& near)
{
    // At least 1e-9, and beyond coordinates of size 1 in proportion to them: 5e-6 near (5000,
    // 200).
    return std::max(1e-9, 1e-9 * std::max(std::fabs(near.x), std::fabs(near.y)));
}

namespace {

OdGePoint2d OnCircle(const OdGePoint2d& center, double radius, double angle)
{
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)};
}

} // namespace

OdGeCurveSeg2d OdGeCurveSeg2d::Line(const OdGePoint2d& from, const OdGePoint2d& to)
{
    OdGeCurveSeg2d seg;
    seg.start = from;
    seg.end = to;
    return seg;
}

OdGeCurveSeg2d OdGeCurveSeg2d::Arc(const OdGePoint2d& center, double radius, double startAngle, double sweep)
{
    OdGeCurveSeg2d seg;
    seg.isArc = true;
    seg.center = center;
    seg.radius = radius;
    seg.startAngle = OdGeNormalizeAngle(startAngle);
    seg.sweep = sweep;
    seg.start = OnCircle(center, radius, seg.startAngle);
    // A full turn ends on the very point it began, not on one a rounding error away.
    seg.end = std::fabs(sweep) >= kOdGeTwoPi ? seg.start : OnCircle(center, radius, seg.startAngle + sweep);
    return seg;
}

OdGeCurveSeg2d OdGeCurveSeg2d::Circle(const OdGePoint2d& center, double radius)
{
    return Arc(center, radius, 0.0, kOdGeTwoPi);
}

OdGeCurveSeg2d OdGeCurveSeg2d::FromBulge(const OdGePoint2d& from, const OdGePoint2d& to, double bulge)
{
    const OdGeVector2d chord = to - from;
    const double length = chord.length();
    // Both values are divisors below; a chord without bulge or length is a line.
    if (bulge == 0.0 || length == 0.0)
        return Line(from, to);
    // The centre lies on the chord's bisector; the sagitta and the radius
    // follow from the bulge (b = tan(sweep / 4)).
    const double sweep = 4.0 * std::atan(bulge);
    const double radius = length * (1.0 + bulge * bulge) / (4.0 * std::fabs(bulge));
    const OdGePoint2d mid(from.x + chord.x / 2.0, from.y + chord.y / 2.0);
    // Distance from the chord's middle to the centre, signed to the left.
    const double apothem = length * (1.0 - bulge * bulge) / (4.0 * bulge);
    const OdGeVector2d left = OdGeLeftOf(chord) * (1.0 / length);
    OdGeCurveSeg2d seg;
    seg.isArc = true;
    seg.center = mid + left * apothem;
    seg.radius = radius;
    seg.startAngle = OdGeNormalizeAngle((from - seg.center).angle());
    seg.sweep = sweep;
    seg.start = from;
    seg.end = to;
    return seg;
}

bool OdGeCurveSeg2d::isFullCircle() const
{
    return isArc && std::fabs(sweep) >= kOdGeTwoPi - 1e-12;
}

OdGePoint2d OdGeCurveSeg2d::pointAt(double t) const
{
    if (!isArc) {
        // The ends are answered as stored, since the formula may round. Values outside 0 to 1 run
        // on along the line or circle.
        if (t == 0.0)
            return start;
        if (t == 1.0)
            return end;
        return start + (end - start) * t;
    }
    if (t == 0.0)
        return start;
    if (t == 1.0)
        return end;
    return OnCircle(center, radius, startAngle + sweep * t);
}

OdGeVector2d OdGeCurveSeg2d::tangentAt(double t) const
{
    if (!isArc) {
        const OdGeVector2d d = end - start;
        const double l = d.length();
        // A line of no length has no direction; the x axis stands in.
        return l > 0.0 ? d * (1.0 / l) : OdGeVector2d(1.0, 0.0);
    }
    const double a = startAngle + sweep * t;
    const OdGeVector2d radial(std::cos(a), std::sin(a));
    // The radius turned a quarter left points along counter-clockwise travel, so a clockwise arc
    // takes the opposite.
    return sweep >= 0.0 ? OdGeLeftOf(radial) : -OdGeLeftOf(radial);
}

double OdGeCurveSeg2d::length() const
{
    return isArc ? radius * std::fabs(sweep) : (end - start).length();
}

double OdGeCurveSeg2d::bulge() const
{
    return isArc ? std::tan(sweep / 4.0) : 0.0;
}

double OdGeCurveSeg2d::paramOf(const OdGePoint2d& point) const
{
    if (!isArc) {
        const OdGeVector2d d = end - start;
        const double l2 = d.dotProduct(d);
        // The projection is not clamped: values below 0 lie before the start and values above 1
        // beyond the end.
        return l2 > 0.0 ? (point - start).dotProduct(d) / l2 : 0.0;
    }
    if (sweep == 0.0)
        return 0.0;
    // Points that are the stored ends answer exactly 0 and 1.
    if (point == start)
        return 0.0;
    if (point == end && !isFullCircle())
        return 1.0;
    const double angle = (point - center).angle();
    // Never negative for an arc: on a quarter arc a point half a turn from the start answers 2,
    // and one just before the start nearly 4. Callers must read values above 1 as off the arc.
    const double turned = sweep > 0.0 ? OdGeNormalizeAngle(angle - startAngle) : OdGeNormalizeAngle(startAngle - angle);
    return turned / std::fabs(sweep);
}

OdGePoint2d OdGeCurveSeg2d::closestPoint(const OdGePoint2d& point, bool extended, double* param) const
{
    double t = 0.0;
    OdGePoint2d at;
    if (!isArc) {
        t = paramOf(point);
        if (!extended)
            t = std::clamp(t, 0.0, 1.0);
        at = pointAt(t);
        // On a line along an axis the nearest point keeps the line's own
        // coordinate and the point's other one exactly.
        if (t != 0.0 && t != 1.0 && start != end) {
            if (start.y == end.y)
                at = OdGePoint2d(point.x, start.y);
            else if (start.x == end.x)
                at = OdGePoint2d(start.x, point.y);
        }
    } else {
        const OdGeVector2d radial = point - center;
        const double l = radial.length();
        const OdGePoint2d onCircle =
            l > 0.0 ? center + radial * (radius / l) : OdGePoint2d(center.x + radius, center.y);
        t = paramOf(onCircle);
        at = onCircle;
        if (!extended && !isFullCircle() && t > 1.0) {
            // Off the arc: the nearer end.
            const bool toEnd = start.distanceTo(point) > end.distanceTo(point);
            t = toEnd ? 1.0 : 0.0;
            at = toEnd ? end : start;
        }
    }
    if (param)
        *param = t;
    return at;
}

OdGeCurveSeg2d OdGeCurveSeg2d::between(double t0, double t1) const
{
    if (!isArc)
        return Line(pointAt(t0), pointAt(t1));
    OdGeCurveSeg2d seg;
    seg.isArc = true;
    seg.center = center;
    seg.radius = radius;
    seg.startAngle = OdGeNormalizeAngle(startAngle + sweep * t0);
    // Half of a 90 degree arc, from 0.5 to 1, starts 45 degrees further on and turns 45. With t1
    // below t0 the piece runs the other way.
    seg.sweep = sweep * (t1 - t0);
    seg.start = pointAt(t0);
    seg.end = pointAt(t1);
    return seg;
}

std::pair<OdGeCurveSeg2d, OdGeCurveSeg2d> OdGeCurveSeg2d::splitAt(double t) const
{
    // Both halves take their common point from the same pointAt(t), so they meet exactly.
    return {between(0.0, t), between(t, 1.0)};
}

OdGeCurveSeg2d OdGeCurveSeg2d::reversed() const
{
    if (!isArc)
        return Line(end, start);
    OdGeCurveSeg2d seg = *this;
    // The old end angle becomes the start, and the stored ends change places without being
    // recomputed.
    seg.startAngle = OdGeNormalizeAngle(startAngle + sweep);
    seg.sweep = -sweep;
    seg.start = end;
    seg.end = start;
    return seg;
}

std::optional<OdGeCurveSeg2d> OdGeCurveSeg2d::offset(double distance) const
{
    if (!isArc) {
        const OdGeVector2d d = end - start;
        const double l = d.length();
        // Without a direction there is no left side to move to.
        if (l == 0.0)
            return std::nullopt;
        // Axis-aligned lines move exactly: the shift is then a plain sum.
        OdGeVector2d shift;
        // A line running right moves up by a positive distance, one running up moves left.
        if (d.y == 0.0)
            shift = OdGeVector2d(0.0, d.x > 0.0 ? distance : -distance);
        else if (d.x == 0.0)
            shift = OdGeVector2d(d.y > 0.0 ? -distance : distance, 0.0);
        else
            shift = OdGeLeftOf(d) * (distance / l);
        return Line(start + shift, end + shift);
    }
    // Left of a counter-clockwise arc is towards its centre.
    const double r = sweep >= 0.0 ? radius - distance : radius + distance;
    // An arc moved onto or past its centre vanishes.
    if (r <= OdGePlanTolerance(center))
        return std::nullopt;
    OdGeCurveSeg2d seg = *this;
    seg.radius = r;
    if (isFullCircle()) {
        // Start and end are given one computed point, so the circle stays closed.
        seg.start = OdGePoint2d(center.x + r * std::cos(startAngle), center.y + r * std::sin(startAngle));
        seg.end = seg.start;
    } else {
        // Scaling the stored ends about the centre keeps them on their old rays, so the start
        // angle and turn still hold.
        seg.start = center + (start - center) * (r / radius);
        seg.end = center + (end - center) * (r / radius);
    }
    return seg;
}

/*
 * Does the geometry of one line segment or circular arc in space: points on it, nearest points,
 * transforms, projection, and where two pieces meet. One record serves both kinds, with isArc
 * choosing the branch; an arc also keeps its end points in start and end, so code that moves an
 * arc must refill them. Intersection has two stages: the helpers treat the pieces as endless lines
 * and whole circles, then contains cuts the candidates down to the pieces' own extents, lengthened
 * where extendStart or extendEnd is set.
 */
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/WrappedAngle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kFullTurn = 2.0 * std::numbers::pi;

// A zero vector comes back unchanged, which avoids dividing by zero; callers then hold a vector
// that is not of unit length.
OdGeVector3d UnitOf(const OdGeVector3d& v)
{
    const double length = v.length();
    return length > 0 ? v / length : v;
}

void AddDistinct(std::vector<OdGePoint3d>& points, const OdGePoint3d& p, double tol)
{
    for (const OdGePoint3d& q : points)
        if (q.distanceTo(p) <= tol)
            return;
    points.push_back(p);
}

// Where the lines through two linear pieces meet; none for parallel or skew lines.
bool LineLine(const CurvePiece& a, const CurvePiece& b, OdGePoint3d& at, double tol)
{
    const OdGeVector3d d1 = a.end - a.start;
    const OdGeVector3d d2 = b.end - b.start;
    const OdGeVector3d n = d1.crossProduct(d2);
    const double nn = n.dotProduct(n);
    // The bound grows with both lengths, so it tests the angle alone: lines whose angle has a sine
    // of 1e-12 or less count as parallel.
    if (nn <= 1e-24 * d1.dotProduct(d1) * d2.dotProduct(d2) || nn == 0.0)
        return false;
    const OdGeVector3d w = b.start - a.start;
    // For a from (0,0) to (2,0) and b from (1,-1) to (1,1), n is (0,0,4) and t and u are both 0.5,
    // which puts p1 and p2 at (1,0). On skew lines they are the nearest points, still a gap apart.
    const double t = w.crossProduct(d2).dotProduct(n) / nn;
    const double u = w.crossProduct(d1).dotProduct(n) / nn;
    const OdGePoint3d p1 = a.start + d1 * t;
    const OdGePoint3d p2 = b.start + d2 * u;
    if (p1.distanceTo(p2) > tol)
        return false;
    at = p1;
    return true;
}

// Where the line through a linear piece meets an arc's circle.
void LineCircle(const CurvePiece& line, const CurvePiece& arc, std::vector<OdGePoint3d>& out, double tol)
{
    const OdGeVector3d d = UnitOf(line.end - line.start);
    const OdGeVector3d n = UnitOf(arc.normal);
    const double across = d.dotProduct(n);
    if (std::fabs(across) <= 1e-12) {
        if (std::fabs((line.start - arc.center).dotProduct(n)) > tol)
            return;
        const double along = (arc.center - line.start).dotProduct(d);
        const OdGePoint3d foot = line.start + d * along;
        const double h = foot.distanceTo(arc.center);
        if (h > arc.radius + tol)
            return;
        // A near touch gives one point instead of two almost equal ones. Past this test h is less
        // than the radius, so the root below has a positive argument.
        if (std::fabs(h - arc.radius) <= tol) {
            out.push_back(foot);
            return;
        }
        const double half = std::sqrt(arc.radius * arc.radius - h * h);
        out.push_back(foot - d * half);
        out.push_back(foot + d * half);
        return;
    }
    // The line crosses the circle's plane at a single point, which counts only if it lies a radius
    // from the center.
    const double t = (arc.center - line.start).dotProduct(n) / across;
    const OdGePoint3d p = line.start + d * t;
    if (std::fabs(p.distanceTo(arc.center) - arc.radius) <= tol)
        out.push_back(p);
}

void CircleCircle(const CurvePiece& a, const CurvePiece& b, std::vector<OdGePoint3d>& out, double tol)
{
    const OdGeVector3d n1 = UnitOf(a.normal);
    const OdGeVector3d n2 = UnitOf(b.normal);
    const OdGeVector3d across = n1.crossProduct(n2);
    if (across.length() <= 1e-12) {
        if (std::fabs((b.center - a.center).dotProduct(n1)) > tol)
            return; // parallel planes apart
        const OdGeVector3d between = b.center - a.center;
        const double d = between.length();
        // Equal circles on one center also end here and report no points, and the divisions by d
        // below need it above zero.
        if (d <= tol)
            return; // concentric
        if (d > a.radius + b.radius + tol || d < std::fabs(a.radius - b.radius) - tol)
            return;
        const OdGeVector3d u = between / d;
        // Distance from a's center to the common chord, measured towards b. Radii 3 and 4 with
        // centers 5 apart give x = 1.8 and h2 = 5.76, so the points lie 2.4 to each side.
        const double x = (a.radius * a.radius - b.radius * b.radius + d * d) / (2.0 * d);
        const double h2 = a.radius * a.radius - x * x;
        const OdGePoint3d foot = a.center + u * x;
        // The slack allowed above can make h2 slightly negative; that is taken as touching, before
        // the square root is reached.
        if (h2 <= tol * tol) {
            out.push_back(foot);
            return;
        }
        const OdGeVector3d side = n1.crossProduct(u) * std::sqrt(h2);
        out.push_back(foot + side);
        out.push_back(foot - side);
        return;
    }
    // The planes meet in a line; the circles can only meet on it.
    const OdGeVector3d dir = UnitOf(across);
    const double d1 = n1.dotProduct(a.center - OdGePoint3d::kOrigin);
    const double d2 = n2.dotProduct(b.center - OdGePoint3d::kOrigin);
    const double c = n1.dotProduct(n2);
    const double det = 1.0 - c * c;
    // Weights that put k1 * n1 + k2 * n2 in both planes; for perpendicular planes c is 0 and they
    // are simply d1 and d2.
    const double k1 = (d1 - d2 * c) / det;
    const double k2 = (d2 - d1 * c) / det;
    const OdGePoint3d onBoth = OdGePoint3d::kOrigin + n1 * k1 + n2 * k2;
    CurvePiece line = CurvePiece::Line(onBoth, onBoth + dir);
    std::vector<OdGePoint3d> first;
    LineCircle(line, a, first, tol);
    for (const OdGePoint3d& p : first)
        if (std::fabs(p.distanceTo(b.center) - b.radius) <= tol)
            out.push_back(p);
}
} // namespace

double PieceTolerance(const OdGePoint3d& p)
{
    return 1e-9 * std::max({1.0, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
}

CurvePiece CurvePiece::Line(const OdGePoint3d& from, const OdGePoint3d& to)
{
    CurvePiece piece;
    piece.start = from;
    piece.end = to;
    return piece;
}

// The sweep is counter-clockwise about the normal and is cut to one turn. The x axis is only
// scaled to unit length, so the caller must pass one perpendicular to the normal.
CurvePiece CurvePiece::Arc(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& xAxis,
                           double radius, double startAngle, double sweep)
{
    CurvePiece piece;
    piece.isArc = true;
    piece.center = center;
    piece.normal = UnitOf(normal);
    piece.xAxis = UnitOf(xAxis);
    piece.radius = radius;
    piece.startAngle = WrappedAngle(startAngle);
    piece.sweep = std::min(sweep, kFullTurn);
    // The end points are computed from the fields above, so they are filled last.
    piece.start = piece.startPoint();
    piece.end = piece.endPoint();
    return piece;
}

bool CurvePiece::isFullCircle() const
{
    return isArc && sweep >= kFullTurn - 1e-12;
}

OdGePoint3d CurvePiece::pointAtAngle(double angle) const
{
    return center + xAxis * (radius * std::cos(angle)) + yAxis() * (radius * std::sin(angle));
}

OdGePoint3d CurvePiece::startPoint() const
{
    return isArc ? pointAtAngle(startAngle) : start;
}

OdGePoint3d CurvePiece::endPoint() const
{
    return isArc ? pointAtAngle(startAngle + sweep) : end;
}

OdGePoint3d CurvePiece::midPoint() const
{
    return isArc ? pointAtAngle(startAngle + sweep / 2.0) : start + (end - start) * 0.5;
}

double CurvePiece::length() const
{
    return isArc ? radius * sweep : start.distanceTo(end);
}

double CurvePiece::angleOf(const OdGePoint3d& point) const
{
    const OdGeVector3d v = point - center;
    return WrappedAngle(std::atan2(v.dotProduct(yAxis()), v.dotProduct(xAxis)));
}

// Tests the extent along the piece, not the distance from it: the point is expected to lie on the
// line or circle already. Only a zero-length line compares distances.
bool CurvePiece::contains(const OdGePoint3d& point, double tol) const
{
    if (isArc) {
        // Lengthening an arc at either end opens the whole circle.
        if (isFullCircle() || extendStart || extendEnd)
            return true;
        const double angularTol = radius > 0 ? tol / radius : 0.0;
        const double from = WrappedAngle(angleOf(point) - startAngle);
        // A point just before the start wraps to nearly a full turn, so the second test accepts
        // it: an angle of -1e-12 from the start becomes 2π - 1e-12.
        return from <= sweep + angularTol || from >= kFullTurn - angularTol;
    }
    const OdGeVector3d d = end - start;
    const double dd = d.dotProduct(d);
    if (dd == 0.0)
        return point.distanceTo(start) <= tol;
    const double t = (point - start).dotProduct(d) / dd;
    const double slack = tol / std::sqrt(dd);
    return (extendStart || t >= -slack) && (extendEnd || t <= 1.0 + slack);
}

OdGePoint3d CurvePiece::closestPoint(const OdGePoint3d& point, bool extended) const
{
    if (isArc) {
        const OdGeVector3d v = point - center;
        // Drops the part along the normal. A point on the arc's axis is equally far from the whole
        // circle, so the x axis direction is taken.
        OdGeVector3d inPlane = v - normal * v.dotProduct(normal);
        if (inPlane.length() == 0.0)
            inPlane = xAxis;
        const OdGePoint3d onCircle = center + UnitOf(inPlane) * radius;
        if (extended || contains(onCircle, PieceTolerance(onCircle)))
            return onCircle;
        const OdGePoint3d s = startPoint();
        const OdGePoint3d e = endPoint();
        return s.distanceTo(point) <= e.distanceTo(point) ? s : e;
    }
    const OdGeVector3d d = end - start;
    const double dd = d.dotProduct(d);
    if (dd == 0.0)
        return start;
    double t = (point - start).dotProduct(d) / dd;
    // Each end is clamped separately, so a line lengthened at one end still stops at the other.
    if (!extended && !extendStart)
        t = std::max(t, 0.0);
    if (!extended && !extendEnd)
        t = std::min(t, 1.0);
    return start + d * t;
}

CurvePiece CurvePiece::transformedBy(const OdGeMatrix3d& m) const
{
    CurvePiece moved = *this;
    if (!isArc) {
        moved.start = m.transformPoint(start);
        moved.end = m.transformPoint(end);
        return moved;
    }
    // Arcs take uniform transforms only; a mirror turns the sense, which the
    // transformed normal (x cross y) keeps counter-clockwise.
    const OdGeVector3d x = m.transformVector(xAxis);
    const OdGeVector3d y = m.transformVector(yAxis());
    // The start angle and sweep stay as they are, since they are measured from the x axis, which
    // moves along with the arc.
    moved.center = m.transformPoint(center);
    moved.radius = radius * x.length();
    moved.xAxis = UnitOf(x);
    moved.normal = UnitOf(x.crossProduct(y));
    moved.start = moved.startPoint();
    moved.end = moved.endPoint();
    return moved;
}

// An arc is accepted only when its plane is parallel to the target, as a tilted circle projects to
// an ellipse. On false, `projected` holds the unprojected copy.
bool CurvePiece::projectedOnto(const OdGePoint3d& origin, const OdGeVector3d& planeNormal, CurvePiece& projected) const
{
    const OdGeVector3d n = UnitOf(planeNormal);
    const auto flat = [&](const OdGePoint3d& p) { return p - n * (p - origin).dotProduct(n); };
    projected = *this;
    if (!isArc) {
        projected.start = flat(start);
        projected.end = flat(end);
        return true;
    }
    if (!normal.isParallelTo(n))
        return false;
    projected.center = flat(center);
    projected.start = projected.startPoint();
    projected.end = projected.endPoint();
    return true;
}

std::vector<OdGePoint3d> IntersectPieces(const CurvePiece& a, const CurvePiece& b)
{
    // Scaled by position and size: pieces near the origin, the longer 100 long, meet within 1e-7.
    const double tol =
        std::max(PieceTolerance(a.isArc ? a.center : a.start), PieceTolerance(b.isArc ? b.center : b.start)) *
        std::max({1.0, a.length(), b.length()});
    std::vector<OdGePoint3d> found;
    if (!a.isArc && !b.isArc) {
        OdGePoint3d at;
        // A zero-length line has no direction, so it meets nothing; parallel lines, even
        // overlapping ones, give no point either.
        if (a.start.distanceTo(a.end) > 0 && b.start.distanceTo(b.end) > 0 && LineLine(a, b, at, tol))
            found.push_back(at);
    } else if (!a.isArc) {
        if (a.start.distanceTo(a.end) > 0 && b.radius > 0)
            LineCircle(a, b, found, tol);
    } else if (!b.isArc) {
        if (b.start.distanceTo(b.end) > 0 && a.radius > 0)
            LineCircle(b, a, found, tol);
    } else if (a.radius > 0 && b.radius > 0) {
        CircleCircle(a, b, found, tol);
    }
    std::vector<OdGePoint3d> kept;
    for (const OdGePoint3d& p : found)
        if (a.contains(p, tol) && b.contains(p, tol))
            AddDistinct(kept, p, tol);
    return kept;
}

/*
 * Works out where two curves are cut or extended to form a rounded, sharp or bevelled corner, and
 * where lines from a point touch a circle. Two straight lines go through LineCorner, which turns
 * their directions towards the picks, and then through a closed formula. Once an arc is involved,
 * OdGeFillet gathers candidates by intersecting the curves or their offsets and keeps the one
 * nearest the picks. Answers carry points and parameters on the input curves, which are themselves
 * left unchanged.
 */
#include "platform/drawing/OdGeFillet2d.h"

#include "platform/drawing/OdGeCurveIntersect2d.h"

#include <cmath>
#include <limits>

namespace {

// The two lines' corner and the unit directions from it towards the picked
// parts; false for parallel lines.
bool LineCorner(const OdGeCurveSeg2d& a, const OdGePoint2d& pickA, const OdGeCurveSeg2d& b, const OdGePoint2d& pickB,
                OdGePoint2d& corner, OdGeVector2d& towardA, OdGeVector2d& towardB)
{
    const std::vector<OdGeCurveHit2d> hits = OdGeIntersect(a, b, true, true);
    if (hits.empty())
        return false;
    corner = hits.front().point;
    towardA = a.tangentAt(0.0);
    towardB = b.tangentAt(0.0);
    // A negative dot product means the pick lies behind the corner along the line, so the
    // direction is flipped to point at the part that stays. A pick level with the corner keeps the
    // line's own direction.
    if ((pickA - corner).dotProduct(towardA) < 0.0)
        towardA = -towardA;
    if ((pickB - corner).dotProduct(towardB) < 0.0)
        towardB = -towardB;
    return true;
}

// A point on an axis-parallel line keeps the line's coordinate exactly.
OdGePoint2d OnLine(const OdGeCurveSeg2d& line, OdGePoint2d p)
{
    if (line.start.y == line.end.y)
        p.y = line.start.y;
    else if (line.start.x == line.end.x)
        p.x = line.start.x;
    return p;
}

OdGeCurveSeg2d ShortArc(const OdGePoint2d& center, double radius, const OdGePoint2d& from, const OdGePoint2d& to)
{
    const double a0 = (from - center).angle();
    // The normalised angle is the counter-clockwise turn; beyond half a turn the clockwise one is
    // shorter, so 3 pi / 2 becomes -pi / 2. Exactly half a turn stays counter-clockwise.
    double sweep = OdGeNormalizeAngle((to - center).angle() - a0);
    if (sweep > kOdGeTwoPi / 2.0)
        sweep -= kOdGeTwoPi;
    OdGeCurveSeg2d arc = OdGeCurveSeg2d::Arc(center, radius, a0, sweep);
    // The fields keep the tangent points as computed, while startPoint() and endPoint() of an arc
    // evaluate it from its angles and may differ by rounding.
    arc.start = from;
    arc.end = to;
    return arc;
}

std::optional<OdGeCorner2d> LineFillet(const OdGeCurveSeg2d& a, const OdGePoint2d& pickA, const OdGeCurveSeg2d& b,
                                       const OdGePoint2d& pickB, double radius)
{
    OdGePoint2d corner;
    OdGeVector2d ua;
    OdGeVector2d ub;
    if (!LineCorner(a, pickA, b, pickB, corner, ua, ub))
        return std::nullopt;
    OdGeCorner2d answer;
    if (radius == 0.0) {
        answer.pointA = answer.pointB = corner;
    } else {
        const double cosine = ua.dotProduct(ub);
        const double sine = std::fabs(OdGeCross(ua, ub));
        // At a right angle the factor is (1 + 0) / 1, so radius 2 cuts 2 back from the corner; at
        // 60 degrees it is 1.5 / 0.866, about 1.73 radii.
        const double along = radius * (1.0 + cosine) / sine;
        answer.pointA = OnLine(a, corner + ua * along);
        answer.pointB = OnLine(b, corner + ub * along);
        // The centre: a radius off A's tangent point, on B's side.
        OdGeVector2d normal = OdGeLeftOf(ua);
        if (normal.dotProduct(ub) < 0.0)
            normal = -normal;
        const OdGePoint2d center = answer.pointA + normal * radius;
        answer.hasArc = true;
        answer.arc = ShortArc(center, radius, answer.pointA, answer.pointB);
    }
    // Parameters are taken after OnLine has adjusted the points, so point and parameter agree.
    answer.paramA = a.paramOf(answer.pointA);
    answer.paramB = b.paramOf(answer.pointB);
    return answer;
}

} // namespace

std::optional<OdGeCorner2d> OdGeFillet(const OdGeCurveSeg2d& a, const OdGePoint2d& pickA, const OdGeCurveSeg2d& b,
                                       const OdGePoint2d& pickB, double radius)
{
    if (radius < 0.0)
        return std::nullopt;
    if (!a.isArc && !b.isArc)
        return LineFillet(a, pickA, b, pickB, radius);
    OdGeCorner2d best;
    // Infinity doubles as the mark that no candidate was found, tested after the search.
    double bestScore = std::numeric_limits<double>::infinity();
    if (radius == 0.0) {
        for (const OdGeCurveHit2d& hit : OdGeIntersect(a, b, true, true)) {
            const double score = hit.point.distanceTo(pickA) + hit.point.distanceTo(pickB);
            if (score < bestScore) {
                bestScore = score;
                best.pointA = best.pointB = hit.point;
            }
        }
    } else {
        // The centre lies a radius off both curves: where their offsets meet.
        for (const double sideA : {-1.0, 1.0}) {
            // An arc too small to be offset inwards has no curve on that side; the other side may
            // still give a centre.
            const std::optional<OdGeCurveSeg2d> offA = a.offset(sideA * radius);
            if (!offA)
                continue;
            for (const double sideB : {-1.0, 1.0}) {
                const std::optional<OdGeCurveSeg2d> offB = b.offset(sideB * radius);
                if (!offB)
                    continue;
                for (const OdGeCurveHit2d& hit : OdGeIntersect(*offA, *offB, true, true)) {
                    // The tangent point may lie beyond the curve's ends, hence the search on the
                    // whole line or circle.
                    const OdGePoint2d ta = a.closestPoint(hit.point, true);
                    const OdGePoint2d tb = b.closestPoint(hit.point, true);
                    const double score = ta.distanceTo(pickA) + tb.distanceTo(pickB);
                    // The strict comparison keeps the first of equally near candidates.
                    if (score < bestScore) {
                        bestScore = score;
                        best.pointA = ta;
                        best.pointB = tb;
                        best.hasArc = true;
                        best.arc = ShortArc(hit.point, radius, ta, tb);
                    }
                }
            }
        }
    }
    if (bestScore == std::numeric_limits<double>::infinity())
        return std::nullopt;
    best.paramA = a.paramOf(best.pointA);
    best.paramB = b.paramOf(best.pointB);
    return best;
}

std::optional<OdGeCorner2d> OdGeChamfer(const OdGeCurveSeg2d& a, const OdGePoint2d& pickA, const OdGeCurveSeg2d& b,
                                        const OdGePoint2d& pickB, double distanceA, double distanceB)
{
    OdGePoint2d corner;
    OdGeVector2d ua;
    OdGeVector2d ub;
    // LineCorner comes last because it needs two lines and fills in the corner and directions used
    // below.
    if (a.isArc || b.isArc || distanceA < 0.0 || distanceB < 0.0 || !LineCorner(a, pickA, b, pickB, corner, ua, ub))
        return std::nullopt;
    OdGeCorner2d answer;
    answer.pointA = OnLine(a, corner + ua * distanceA);
    answer.pointB = OnLine(b, corner + ub * distanceB);
    answer.paramA = a.paramOf(answer.pointA);
    answer.paramB = b.paramOf(answer.pointB);
    return answer;
}

std::vector<OdGePoint2d> OdGeTangentPoints(const OdGePoint2d& center, double radius, const OdGePoint2d& from)
{
    const OdGeVector2d toFrom = from - center;
    const double d = toFrom.length();
    const double tol = OdGePlanTolerance(from);
    if (d < radius - tol)
        return {};
    // Within the tolerance the point counts as lying on the circle and is its own touching point.
    // Past this test d exceeds the radius, which keeps the square root below real.
    if (d <= radius + tol)
        return {from};
    // The touching points see the centre and `from` at a right angle: they lie
    // r^2 / d along the line to `from`, r * sqrt(d^2 - r^2) / d across it.
    const OdGeVector2d u = toFrom * (1.0 / d);
    // For radius 3 and a point 5 away, along is 9 / 5 = 1.8 and across is 3 * 4 / 5 = 2.4. The
    // point left of the direction to `from` comes first.
    const double along = radius * radius / d;
    const double across = radius * std::sqrt(d * d - radius * radius) / d;
    const OdGePoint2d foot = center + u * along;
    return {foot + OdGeLeftOf(u) * across, foot - OdGeLeftOf(u) * across};
}

/*
 * Finds circles by radius and tangency or through three points, and works out polyline bulges. For
 * tangency, each object becomes the loci on which a centre at the wanted radius can lie; the loci
 * of the two objects are crossed pair by pair, and each crossing is a candidate circle, which the
 * search by picks then scores. The bulge functions rest on one relation: chord and tangent differ
 * by half the included angle, and the bulge is the tangent of a quarter of it. No state is kept
 * between calls.
 */
#include "platform/drawing/OdGeCircleConstruction.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace OdGeCircleConstruction {

namespace {

// Positive when v lies counter-clockwise of u, so swapping the arguments flips the sign of the
// bulges built on it.
double Cross(const OdGeVector2d& u, const OdGeVector2d& v)
{
    return u.x * v.y - u.y * v.x;
}

OdGeVector2d Between(const OdGePoint2d& from, const OdGePoint2d& to)
{
    return OdGeVector2d(to.x - from.x, to.y - from.y);
}

OdGePoint2d Moved(const OdGePoint2d& p, const OdGeVector2d& v)
{
    return OdGePoint2d(p.x + v.x, p.y + v.y);
}

// A line through `point` along the unit `direction`, or a circle, as the
// centres of tangent circles run: parallel lines and concentric circles.
struct Locus
{
    bool isLine = true;
    OdGePoint2d point;      // a point of the line; the circle's centre
    OdGeVector2d direction; // the line's unit direction
    double radius = 0.0;
};

// A centre at distance `radius` from a line runs on a parallel at either side. For a circle it
// runs on a concentric one: an object of radius 5 and a tangent radius of 2 give loci of 7
// (touching from outside) and 3 (from inside).
std::vector<Locus> CentreLoci(const TangentObject& object, double radius)
{
    std::vector<Locus> loci;
    if (object.isLine) {
        const OdGeVector2d along = Between(object.a, object.b);
        const double length = along.length();
        // Two equal points give no direction to divide by; with no loci, the search yields no
        // circles.
        if (!(length > 0.0))
            return loci;
        const OdGeVector2d unit(along.x / length, along.y / length);
        const OdGeVector2d normal(-unit.y, unit.x);
        loci.push_back({true, Moved(object.a, normal * radius), unit, 0.0});
        loci.push_back({true, Moved(object.a, normal * -radius), unit, 0.0});
        return loci;
    }
    loci.push_back({false, object.a, {}, object.radius + radius});
    // With equal radii the inner locus shrinks to the object's own centre, where the circle would
    // coincide with the object rather than touch it.
    if (std::fabs(object.radius - radius) > 0.0)
        loci.push_back({false, object.a, {}, std::fabs(object.radius - radius)});
    return loci;
}

void LineLine(const Locus& l1, const Locus& l2, std::vector<OdGePoint2d>& out)
{
    const double denominator = Cross(l1.direction, l2.direction);
    // Both directions are unit vectors, so this is the sine of the angle between them. Coinciding
    // lines give no point either.
    if (std::fabs(denominator) < 1e-12)
        return;
    const double t = Cross(Between(l1.point, l2.point), l2.direction) / denominator;
    out.push_back(Moved(l1.point, l1.direction * t));
}

void LineCircle(const Locus& line, const Locus& circle, std::vector<OdGePoint2d>& out)
{
    const OdGeVector2d toCentre = Between(line.point, circle.point);
    const double along = toCentre.dotProduct(line.direction);
    const OdGePoint2d foot = Moved(line.point, line.direction * along);
    const double offset = foot.distanceTo(circle.point);
    // Half the chord, squared: a circle of radius 5 whose centre is 3 off the line gives 16, so
    // the points lie 4 either side of the foot.
    const double squared = circle.radius * circle.radius - offset * offset;
    // A line that just touches may come out slightly negative by rounding. It is kept within this
    // slack, which scales with the circle, and raised to 0 before the root.
    if (squared < -1e-12 * circle.radius * circle.radius)
        return;
    const double half = std::sqrt(std::max(squared, 0.0));
    out.push_back(Moved(foot, line.direction * half));
    if (half > 0.0)
        out.push_back(Moved(foot, line.direction * -half));
}

void CircleCircle(const Locus& c1, const Locus& c2, std::vector<OdGePoint2d>& out)
{
    const OdGeVector2d between = Between(c1.point, c2.point);
    const double d = between.length();
    // Rules out concentric circles, circles too far apart, and one lying inside the other, each of
    // the last two with a slack for touching circles.
    if (!(d > 0.0) || d > c1.radius + c2.radius + 1e-12 * d || d < std::fabs(c1.radius - c2.radius) - 1e-12 * d)
        return;
    // Distance from c1 to the common chord, measured towards c2. Radii 3 and 4 at distance 5 give
    // a = 1.8 and h = 2.4, the points lying h to either side.
    const double a = (c1.radius * c1.radius - c2.radius * c2.radius + d * d) / (2.0 * d);
    const double h = std::sqrt(std::max(c1.radius * c1.radius - a * a, 0.0));
    const OdGeVector2d unit(between.x / d, between.y / d);
    const OdGePoint2d middle = Moved(c1.point, unit * a);
    const OdGeVector2d across(-unit.y, unit.x);
    out.push_back(Moved(middle, across * h));
    if (h > 0.0)
        out.push_back(Moved(middle, across * -h));
}

} // namespace

std::optional<Circle> throughThreePoints(const OdGePoint2d& p1, const OdGePoint2d& p2, const OdGePoint2d& p3)
{
    // The centre solves |c - p1| = |c - p2| = |c - p3|, worked from p1 so the
    // figures stay small.
    const double bx = p2.x - p1.x, by = p2.y - p1.y;
    const double cx = p3.x - p1.x, cy = p3.y - p1.y;
    const double d = 2.0 * (bx * cy - by * cx);
    const double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(cx), std::fabs(cy)});
    // d grows with the square of the coordinates, so the limit does too and the test does not
    // depend on the drawing's size. Coinciding points also fail here, since d is then 0.
    if (!(std::fabs(d) > 1e-12 * scale * scale))
        return std::nullopt;
    const double b2 = bx * bx + by * by;
    const double c2 = cx * cx + cy * cy;
    // For (0,0), (4,0) and (0,2), d is 16 and the centre offset comes out as (2,1).
    const double ux = (cy * b2 - by * c2) / d;
    const double uy = (bx * c2 - cx * b2) / d;
    Circle circle;
    circle.center = OdGePoint2d(p1.x + ux, p1.y + uy);
    circle.radius = std::hypot(ux, uy);
    return circle;
}

// Two loci per object and two crossings per pair make at most eight circles. Two perpendicular
// lines with radius 1 give four, centred 1 to either side of each line.
std::vector<Circle> tangentTangentRadius(const TangentObject& first, const TangentObject& second, double radius)
{
    std::vector<Circle> circles;
    if (!(radius > 0.0))
        return circles;
    for (const Locus& l1 : CentreLoci(first, radius))
        for (const Locus& l2 : CentreLoci(second, radius)) {
            std::vector<OdGePoint2d> centres;
            if (l1.isLine && l2.isLine)
                LineLine(l1, l2, centres);
            else if (l1.isLine)
                LineCircle(l1, l2, centres);
            else if (l2.isLine)
                LineCircle(l2, l1, centres);
            else
                CircleCircle(l1, l2, centres);
            for (const OdGePoint2d& centre : centres)
                circles.push_back({centre, radius});
        }
    return circles;
}

OdGePoint2d tangentPoint(const TangentObject& object, const OdGePoint2d& center)
{
    if (object.isLine) {
        const OdGeVector2d along = Between(object.a, object.b);
        const double squared = along.dotProduct(along);
        if (!(squared > 0.0))
            return object.a;
        // Not clamped to 0..1: the object is the whole line, so the foot may lie beyond a or b.
        const double t = Between(object.a, center).dotProduct(along) / squared;
        return Moved(object.a, along * t);
    }
    const OdGeVector2d out = Between(object.a, center);
    const double length = out.length();
    // From the object's own centre no direction stands out, so the point at angle 0 is taken.
    if (!(length > 0.0))
        return Moved(object.a, OdGeVector2d(object.radius, 0.0));
    return Moved(object.a, out * (object.radius / length));
}

std::optional<Circle> nearestTangentCircle(const TangentObject& first, const OdGePoint2d& firstPick,
                                           const TangentObject& second, const OdGePoint2d& secondPick, double radius)
{
    std::optional<Circle> best;
    double bestDistance = 0.0;
    for (const Circle& circle : tangentTangentRadius(first, second, radius)) {
        const double distance = tangentPoint(first, circle.center).distanceTo(firstPick) +
                                tangentPoint(second, circle.center).distanceTo(secondPick);
        // Strictly less, so on a tie the earlier candidate stays.
        if (!best || distance < bestDistance) {
            best = circle;
            bestDistance = distance;
        }
    }
    return best;
}

double bulgeFromIncludedAngle(double includedAngle)
{
    // A half circle gives tan(45°) = 1, a quarter circle about 0.414; a negative angle gives a
    // negative bulge.
    return std::tan(includedAngle / 4.0);
}

double bulgeFromTangent(const OdGePoint2d& start, const OdGeVector2d& tangent, const OdGePoint2d& end)
{
    // The chord turns from the tangent by half the included angle.
    const OdGeVector2d chord = Between(start, end);
    // Only the angle counts, so `tangent` need not be a unit vector. Leaving (0,0) along (0,-1)
    // for (2,0) gives a half of 90° and a bulge of 1.
    const double half = std::atan2(Cross(tangent, chord), tangent.dotProduct(chord));
    return std::tan(half / 2.0);
}

double bulgeThroughPoint(const OdGePoint2d& start, const OdGePoint2d& through, const OdGePoint2d& end)
{
    // The angle at the point on the arc is the inscribed angle over the chord:
    // the arc's included angle is twice its supplement.
    const OdGeVector2d toStart = Between(through, start);
    const OdGeVector2d toEnd = Between(through, end);
    const double turn = Cross(toStart, toEnd);
    if (turn == 0.0)
        return 0.0;
    // The absolute value keeps the angle between 0 and pi; the direction is put back by the sign
    // of `turn` on return. From (0,0) through (1,-1) to (2,0) the angle is 90° and the bulge 1.
    const double inscribed = std::atan2(std::fabs(turn), toStart.dotProduct(toEnd));
    const double half = (std::numbers::pi - inscribed) / 2.0;
    // Through-point to the right of the way start to end: counter-clockwise.
    return turn < 0.0 ? std::tan(half) : -std::tan(half);
}

double bulgeFromCenter(const OdGePoint2d& start, const OdGePoint2d& center, const OdGePoint2d& toward, OdGePoint2d& end)
{
    const OdGeVector2d fromCentre = Between(center, start);
    const double radius = fromCentre.length();
    const double startAngle = std::atan2(fromCentre.y, fromCentre.x);
    const OdGeVector2d ray = Between(center, toward);
    const double endAngle = ray.length() > 0.0 ? std::atan2(ray.y, ray.x) : startAngle;
    // The remainder lies within half a turn either way; a full turn is added to those not
    // positive, so the arc runs counter-clockwise. A ray 90° clockwise of the start gives a sweep
    // of 270°.
    double sweep = std::remainder(endAngle - startAngle, 2.0 * std::numbers::pi);
    if (sweep <= 0.0)
        sweep += 2.0 * std::numbers::pi;
    // The end keeps the start's distance from the centre; `toward` sets only its direction.
    end = OdGePoint2d(center.x + radius * std::cos(endAngle), center.y + radius * std::sin(endAngle));
    return bulgeFromIncludedAngle(sweep);
}

std::optional<double> bulgeFromRadius(const OdGePoint2d& start, const OdGePoint2d& end, double radius)
{
    const double chord = start.distanceTo(end);
    if (!(radius > 0.0) || chord > 2.0 * radius)
        return std::nullopt;
    // Half the chord over the radius is the sine of half the included angle. Chord 6 with radius 5
    // gives asin(0.6) and a bulge of 1/3.
    return bulgeFromIncludedAngle(2.0 * std::asin(chord / (2.0 * radius)));
}

OdGeVector2d endTangentOfBulge(const OdGePoint2d& start, const OdGePoint2d& end, double bulge)
{
    // The tangent at the end is the chord turned by half the included angle.
    const OdGeVector2d chord = Between(start, end);
    // The arctangent of the bulge is a quarter of the included angle, so twice that is half of it.
    // The result keeps the chord's length and is not a unit vector.
    const double half = 2.0 * std::atan(bulge);
    const double c = std::cos(half), s = std::sin(half);
    return OdGeVector2d(chord.x * c - chord.y * s, chord.x * s + chord.y * c);
}

} // namespace OdGeCircleConstruction

#pragma once

#include "platform/drawing/OdGePoint2d.h"

#include <optional>
#include <vector>

// Circles and arcs made from the points and objects a drafter gives, in the
// drawing plane, exact in closed form: through three points, tangent to two
// lines or circles with a radius, and the bulge of a polyline arc segment
// (the tangent of a quarter of its included angle, positive counter-clockwise)
// from its tangent, from a point on it, from a centre or a radius.
namespace OdGeCircleConstruction {

struct Circle
{
    OdGePoint2d center;
    double radius = 0.0;
};

// What a tangent circle touches: the whole line through two points, or a
// circle (an arc counts as its circle).
struct TangentObject
{
    bool isLine = true;
    OdGePoint2d a; // a line's first point; a circle's centre
    OdGePoint2d b; // a line's second point
    double radius = 0.0;
};

// The circle through three points; none when they lie on one line.
std::optional<Circle> throughThreePoints(const OdGePoint2d& p1, const OdGePoint2d& p2, const OdGePoint2d& p3);

// The circles of `radius` tangent to both objects.
std::vector<Circle> tangentTangentRadius(const TangentObject& first, const TangentObject& second, double radius);

// The point of `object` a circle centred at `center` touches it at.
OdGePoint2d tangentPoint(const TangentObject& object, const OdGePoint2d& center);

// Of the tangent circles, the one whose touching points lie nearest the two
// picks (the sum of the distances); none when there is none.
std::optional<Circle> nearestTangentCircle(const TangentObject& first, const OdGePoint2d& firstPick,
                                           const TangentObject& second, const OdGePoint2d& secondPick, double radius);

// The bulge of the arc from `start` to `end` that leaves `start` along `tangent`.
double bulgeFromTangent(const OdGePoint2d& start, const OdGeVector2d& tangent, const OdGePoint2d& end);
// The bulge of the arc from `start` through `through` to `end`; 0 when the
// three lie on one line.
double bulgeThroughPoint(const OdGePoint2d& start, const OdGePoint2d& through, const OdGePoint2d& end);
// The bulge of the arc of `includedAngle` (radians, positive counter-clockwise).
double bulgeFromIncludedAngle(double includedAngle);
// The bulge of the counter-clockwise arc about `center` from `start` to the
// ray towards `toward`; `end` receives the arc's end.
double bulgeFromCenter(const OdGePoint2d& start, const OdGePoint2d& center, const OdGePoint2d& toward,
                       OdGePoint2d& end);
// The bulge of the smaller counter-clockwise arc of `radius` from `start` to
// `end`; none when the chord is longer than the diameter.
std::optional<double> bulgeFromRadius(const OdGePoint2d& start, const OdGePoint2d& end, double radius);
// The direction an arc segment of `bulge` from `start` to `end` runs at its end.
OdGeVector2d endTangentOfBulge(const OdGePoint2d& start, const OdGePoint2d& end, double bulge);

} // namespace OdGeCircleConstruction

#pragma once

#include "platform/drawing/OdGeCurveSeg2d.h"

#include <optional>
#include <vector>

// A rounded (or sharp) corner between two curves: where each is cut or
// extended to (its tangent point and that point's parameter on the curve),
// and the arc between them, which turns the short way from A's tangent point
// to B's.
struct OdGeCorner2d
{
    OdGePoint2d pointA;
    OdGePoint2d pointB;
    double paramA = 0.0;
    double paramB = 0.0;
    bool hasArc = false;
    OdGeCurveSeg2d arc;
};

// The fillet of `radius` between two lines, arcs or circles, on the sides the
// picks show (each pick is a point on the part of its curve that stays).
// Radius 0 gives the corner where the two meet, extended as need be. None for
// parallel lines, for curves that do not meet when extended, or when no arc
// of that radius touches both. Between two lines it is exact: the tangent
// points lie radius * (1 + cos a) / sin a from the corner.
std::optional<OdGeCorner2d> OdGeFillet(const OdGeCurveSeg2d& a, const OdGePoint2d& pickA, const OdGeCurveSeg2d& b,
                                       const OdGePoint2d& pickB, double radius);

// The chamfer between two lines: the points `distanceA` and `distanceB` from
// where they meet, on the picked sides; the corner line joins them (hasArc is
// false). None for parallel lines or arcs.
std::optional<OdGeCorner2d> OdGeChamfer(const OdGeCurveSeg2d& a, const OdGePoint2d& pickA, const OdGeCurveSeg2d& b,
                                        const OdGePoint2d& pickB, double distanceA, double distanceB);

// The points where the lines from `from` touch the circle; none from inside,
// one from a point on it.
std::vector<OdGePoint2d> OdGeTangentPoints(const OdGePoint2d& center, double radius, const OdGePoint2d& from);

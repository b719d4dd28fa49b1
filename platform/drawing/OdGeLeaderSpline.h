#pragma once

#include "platform/drawing/OdGePoint3d.h"

#include <vector>

// The curve a leader filed as a spline follows through its vertices, as
// readers of DXF draw it: a cubic through every vertex, parameterised by
// chord length, leaving the first vertex towards the second and reaching the
// last from the one before it.
//
// The curve as points: the distinct vertices themselves, and between each
// two `perSpan` - 1 more points of the curve spaced evenly in its parameter.
// Fewer than two distinct vertices, more than a thousand, or a curve that
// cannot be made, give the distinct vertices alone.
std::vector<OdGePoint3d> LeaderSplinePoints(const std::vector<OdGePoint3d>& vertices, int perSpan);

#pragma once

#include "platform/drawing/OdGeCurveSeg2d.h"

#include <functional>
#include <vector>

// Where two curves of the plan cross, with the parameter of each point on
// either curve.
struct OdGeCurveHit2d
{
    OdGePoint2d point;
    double paramA = 0.0;
    double paramB = 0.0;
};

// Lines, arcs and circles, in closed form. An extended segment is its whole
// line or circle; otherwise only points within it (to the plan tolerance)
// are answered. A line touching a circle, or two circles touching, meet
// once. Parallel lines and concentric circles meet nowhere (also when they
// overlap). Points come in order along `a`.
std::vector<OdGeCurveHit2d> OdGeIntersect(const OdGeCurveSeg2d& a, const OdGeCurveSeg2d& b, bool extendA = false,
                                          bool extendB = false);

// A smooth curve known by evaluation only: an ellipse or a spline. Points and
// first derivatives at a parameter, the parameter range, and parameters
// dense enough that between neighbours the curve turns less than a quarter
// (the spans of a spline, the quadrants of an ellipse, subdivided).
struct OdGeParamCurve2d
{
    std::function<OdGePoint2d(double)> point;
    std::function<OdGeVector2d(double)> derivative;
    std::vector<double> samples;
};

// Where a smooth curve crosses a segment, numerically: each crossing of the
// curve's chords with the segment (extended when `extendSeg`) is refined by
// Newton's method on the curve's true points until it lies within
// kOdGeNumericTolerance of both (relative to the coordinates' size).
// paramA is the smooth curve's parameter, paramB the segment's.
constexpr double kOdGeNumericTolerance = 1e-9;
std::vector<OdGeCurveHit2d> OdGeIntersect(const OdGeParamCurve2d& a, const OdGeCurveSeg2d& b, bool extendSeg = false);

// The same for two smooth curves: chord crossings refined on both.
std::vector<OdGeCurveHit2d> OdGeIntersect(const OdGeParamCurve2d& a, const OdGeParamCurve2d& b);

// The parameter of the smooth curve's point nearest `point` (within the
// numeric tolerance).
double OdGeClosestParam(const OdGeParamCurve2d& curve, const OdGePoint2d& point);

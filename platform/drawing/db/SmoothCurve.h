#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbEnums.h"

#include <functional>
#include <vector>

template <class T>
class OdArray;
using OdGePoint3dArray = OdArray<OdGePoint3d>;

// A curve known by exact points and first derivatives over a parameter
// range (an ellipse, a spline). Its snap points are found on the curve
// itself: the samples only bracket them.
class SmoothCurve
{
public:
    virtual ~SmoothCurve() = default;
    virtual OdGePoint3d pointAt(double param) const = 0;
    virtual OdGeVector3d derivAt(double param) const = 0;
    // Increasing parameters from the start to the end, close enough that no
    // two turning points of the curve fall between neighbours.
    virtual std::vector<double> sampleParams() const = 0;

    // The chords between the samples: what intersections are first found on.
    std::vector<CurvePiece> chords() const;
    // The length between two parameters (Gauss quadrature between samples).
    double length(double from, double to) const;
    // The parameter `distance` along the curve from its start.
    double paramAtLength(double distance) const;
    // The curve's end, middle, nearest, perpendicular and tangent points
    // appended to `points` (nearest and tangent as seen through `worldToEye`);
    // false for a mode the curve's shape alone does not answer. A closed curve
    // has no ends and no middle.
    bool osnapPoints(OdDb::OsnapMode mode, const OdGePoint3d& pick, const OdGePoint3d& last,
                     const OdGeMatrix3d& worldToEye, bool closed, OdGePoint3dArray& points) const;
    // The curve point nearest to `given` (as seen through `worldToEye`).
    double closestParam(const OdGePoint3d& given, const OdGeMatrix3d& worldToEye) const;
    // The parameter where `distance` of the curve point is least; `slope`
    // has the sign of the distance's change along the curve at a point with
    // its first derivative, and pins the least to full precision.
    double closestParamBy(const std::function<double(const OdGePoint3d&)>& distance,
                          const std::function<double(const OdGePoint3d&, const OdGeVector3d&)>& slope) const;
    // The same for the distance in space from a point.
    double closestParamTo(const OdGePoint3d& given) const;
    // The integral of f over the parameter (Gauss quadrature between samples).
    double integrate(double from, double to, const std::function<double(double)>& f) const;
    // A point near the curve moved onto it where it crosses another curve:
    // used to make intersections found on the chords exact.
    OdGePoint3d refineCrossing(const OdGePoint3d& near, const SmoothCurve* other, const CurvePiece* otherPiece) const;
};

#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <vector>

// One straight or circular stretch of a curve in world coordinates: what the
// curves break into for intersections and object snaps. A line runs from
// `start` to `end`; an arc turns counter-clockwise about `normal` from
// `startAngle` through `sweep` radians, its angles measured from `xAxis`
// (the curve's own plane X axis, so quadrant points are the curve's).
struct CurvePiece
{
    bool isArc = false;
    OdGePoint3d start{0, 0, 0};
    OdGePoint3d end{0, 0, 0};
    OdGePoint3d center{0, 0, 0};
    OdGeVector3d normal{0, 0, 1};
    OdGeVector3d xAxis{1, 0, 0};
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;
    // Extended: a line without its ends, an arc as its whole circle.
    bool extendStart = false;
    bool extendEnd = false;

    static CurvePiece Line(const OdGePoint3d& from, const OdGePoint3d& to);
    // A full circle when `sweep` is 2 pi or more.
    static CurvePiece Arc(const OdGePoint3d& center, const OdGeVector3d& normal, const OdGeVector3d& xAxis,
                          double radius, double startAngle, double sweep);

    OdGeVector3d yAxis() const { return normal.crossProduct(xAxis); }
    bool isFullCircle() const;
    OdGePoint3d pointAtAngle(double angle) const;
    OdGePoint3d startPoint() const;
    OdGePoint3d endPoint() const;
    OdGePoint3d midPoint() const;
    double length() const;
    // The angle of a point about the centre, in [0, 2 pi).
    double angleOf(const OdGePoint3d& point) const;
    // Whether a point known to lie on the piece's line or circle lies within it
    // (an extended piece takes the whole line or circle).
    bool contains(const OdGePoint3d& point, double tol) const;
    OdGePoint3d closestPoint(const OdGePoint3d& point, bool extended = false) const;
    CurvePiece transformedBy(const OdGeMatrix3d& m) const;
    // Seen along a direction onto a plane; false for an arc whose plane is not
    // square to the direction (it would show as an ellipse).
    bool projectedOnto(const OdGePoint3d& origin, const OdGeVector3d& normal, CurvePiece& projected) const;
};

// Where two pieces meet, each taken as far as its own extension flags allow.
// Parallel lines, concentric circles and skew lines meet nowhere.
std::vector<OdGePoint3d> IntersectPieces(const CurvePiece& a, const CurvePiece& b);

// The tolerance a comparison of points of this size can bear.
double PieceTolerance(const OdGePoint3d& p);

#pragma once

#include "platform/drawing/OdGePoint2d.h"

#include <optional>
#include <utility>

// A straight or circular stretch in the plan: a line, an arc, a circle, or
// one segment of a polyline (its bulge). Editing works on these: every
// answer is in closed form, so a line trimmed at a line ends exactly where a
// drafter computes it.
//
// The parameter runs from 0 at the start to 1 at the end. A line continues
// it along its direction beyond both ends; an arc measures it as the angle
// turned from its start in its own sense, over its sweep, so a point of the
// circle beyond the end has a parameter between 1 and 2 pi / |sweep|.
struct OdGeCurveSeg2d
{
    bool isArc = false;
    OdGePoint2d start;
    OdGePoint2d end;
    // An arc: centre, radius, start angle (from the X axis) and the signed
    // angle it turns (counter-clockwise positive; 2 pi for a whole circle).
    OdGePoint2d center;
    double radius = 0.0;
    double startAngle = 0.0;
    double sweep = 0.0;

    static OdGeCurveSeg2d Line(const OdGePoint2d& from, const OdGePoint2d& to);
    static OdGeCurveSeg2d Arc(const OdGePoint2d& center, double radius, double startAngle, double sweep);
    static OdGeCurveSeg2d Circle(const OdGePoint2d& center, double radius);
    // A polyline segment from `from` to `to` with `bulge` (the tangent of a
    // quarter of the arc's signed angle; 0 is straight).
    static OdGeCurveSeg2d FromBulge(const OdGePoint2d& from, const OdGePoint2d& to, double bulge);

    bool isFullCircle() const;
    OdGePoint2d startPoint() const { return isArc ? pointAt(0.0) : start; }
    OdGePoint2d endPoint() const { return isArc ? pointAt(1.0) : end; }
    OdGePoint2d pointAt(double t) const;
    // The unit direction of travel at `t`.
    OdGeVector2d tangentAt(double t) const;
    double length() const;
    // The bulge a polyline stores for this segment (0 for a line).
    double bulge() const;
    // The parameter of a point on the segment's line or circle (for an arc
    // in [0, 2 pi / |sweep|)).
    double paramOf(const OdGePoint2d& point) const;
    // The nearest point on the segment, or on its whole line or circle when
    // `extended`; its parameter goes to `param` when given.
    OdGePoint2d closestPoint(const OdGePoint2d& point, bool extended = false, double* param = nullptr) const;
    // The part between two parameters (beyond 0 and 1 extends it), running
    // from t0 towards t1.
    OdGeCurveSeg2d between(double t0, double t1) const;
    // The two parts either side of `t`.
    std::pair<OdGeCurveSeg2d, OdGeCurveSeg2d> splitAt(double t) const;
    OdGeCurveSeg2d reversed() const;
    // The segment `distance` to the left of its direction of travel (a
    // negative distance goes right); none when an arc shrinks to nothing.
    std::optional<OdGeCurveSeg2d> offset(double distance) const;
};

// Two pi, and an angle brought into [0, 2 pi).
constexpr double kOdGeTwoPi = 6.283185307179586476925;
double OdGeNormalizeAngle(double angle);

// The length below which two points of a drawing of this size are one: a
// relative tolerance of 1e-9 of the coordinates, at least 1e-9.
double OdGePlanTolerance(const OdGePoint2d& near);

inline double OdGeCross(const OdGeVector2d& a, const OdGeVector2d& b)
{
    return a.x * b.y - a.y * b.x;
}
// The vector turned a quarter counter-clockwise.
inline OdGeVector2d OdGeLeftOf(const OdGeVector2d& v)
{
    return {-v.y, v.x};
}

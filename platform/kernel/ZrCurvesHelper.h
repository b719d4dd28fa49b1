#pragma once

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGeNurbCurve3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

#include <memory>

class OdDbSpline;

// Exact boxes of curves from their geometry, never from samples: an arc
// reaches its extreme on an axis where its tangent is perpendicular to that
// axis, so the box is the end points plus those few points within the sweep.
namespace ZrCurvesHelper {

// A circular arc in the plane of `normal` (axes as the drawing's arbitrary-axis
// rule gives them), from `startAngle` through `sweep` radians (negative turns
// clockwise; a full turn or more is the whole circle). Adds to `box`. Other
// arcs and bulged segments: platform/drawing/OdGeArcExtents.h.
void AddCircularArcExtents(const OdGePoint3d& center, const OdGeVector3d& normal, double radius, double startAngle,
                           double sweep, OdGeExtents3d& box);

// A spline's curve, owned by the caller while it measures it.
using CZrSislCurveAutoPtr = std::unique_ptr<OdGeNurbCurve3d>;

// The curve a spline draws (its control data, or the curve through its fit
// points); false when its data make no curve.
bool CreateSislObjectFromDbObject(const OdDbSpline* spline, CZrSislCurveAutoPtr& curve, bool forDisplay);

// Adds the curve's exact box: its ends and every point where a coordinate
// turns. False for a curve that is not set.
bool GetSislObjectExtents(const OdGeNurbCurve3d& curve, OdGeExtents3d& box, bool variant);

} // namespace ZrCurvesHelper

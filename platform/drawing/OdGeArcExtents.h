#pragma once

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeVector3d.h"

// Exact boxes of arcs, never from samples: an arc reaches its extreme along
// an axis where its tangent is square to that axis, so the box is its two
// ends plus those of the few such points that lie within its sweep.

// An elliptical (or circular) arc: centre + major·cos t + minor·sin t for t
// from `startParam` through `sweep` (negative runs backwards; a full turn or
// more is the whole curve). Adds to `box`.
void OdGeAddEllipticalArcExtents(const OdGePoint3d& center, const OdGeVector3d& major, const OdGeVector3d& minor,
                                 double startParam, double sweep, OdGeExtents3d& box);

// A polyline segment from `from` to `to` in the plane of `normal` (axes by
// the drawing's arbitrary-axis rule) at `elevation`, bulged by `bulge` (0 is
// straight). Adds to `box`.
void OdGeAddBulgeExtents(const OdGePoint2d& from, const OdGePoint2d& to, double bulge, double elevation,
                         const OdGeVector3d& normal, OdGeExtents3d& box);

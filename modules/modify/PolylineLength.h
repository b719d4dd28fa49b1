#pragma once

#include "modules/modify/PlanShape.h"

class OdDbPolyline;

// Gives an open light polyline (open for write; `shape` is its ShapeOf) the
// length `wanted` by moving its last end (its first with `atStart`): the end
// segment runs on along its line or circle, or segments are taken off that
// end and the one the new end falls in is cut. Widths and the other end stay.
// False, with the polyline unchanged, when the length cannot be given (not
// positive, or an arc that would turn a whole circle).
bool SetPolylineLength(OdDbPolyline* poly, const PlanShape& shape, bool atStart, double wanted);

// Moves the last end of an open light polyline (its first with `atStart`) to
// the point of its end segment's line or circle nearest `toward`: the end
// segment, straight or curved, runs on or draws back along itself. False,
// with the polyline unchanged, when the segment would vanish or turn back.
bool SetPolylineEnd(OdDbPolyline* poly, const PlanShape& shape, bool atStart, const OdGePoint2d& toward);

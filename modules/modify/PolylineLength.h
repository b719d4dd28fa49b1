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

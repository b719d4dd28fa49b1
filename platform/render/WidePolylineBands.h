#pragma once

#include "platform/drawing/OdGePoint3d.h"

#include <vector>

class OdDbPolyline;

// The area a lightweight polyline with widths covers, as closed rings of
// world points: one band a segment (a straight one a four-sided band, an arc
// one sampled finely enough for `pixelsPerUnit`) and a wedge at each joint
// that fills the outside of the corner. Widths change evenly along a
// segment; a vertex's own widths stand for the constant width when either is
// set. Empty when the polyline has no width: it is drawn as a line.
std::vector<std::vector<OdGePoint3d>> WidePolylineBands(const OdDbPolyline& polyline, double pixelsPerUnit);

#pragma once

#include "platform/drawing/db/OdDbPolyline.h"

class OdDb2dPolyline;

// An old-style flat polyline seen as a light one, so that the editing that
// reshapes light polylines (LENGTHEN, JOIN) reshapes it too and it stays the
// kind of entity it was. The copy holds its vertices' points, bulges and
// widths, closed as it is, at its elevation; it is not in the drawing. Null
// for one that is fitted (what it draws is not its vertices' segments) or
// does not lie flat on the plan.
OdDbPolylinePtr LightCopyOf(const OdDb2dPolyline& poly);

// Gives `poly` (open for write) the vertices of `light` in order: its own
// vertices take the points, bulges and widths, those left over are erased
// and new ones are added as needed; it is closed when `light` is.
void TakeVerticesOf(OdDb2dPolyline* poly, const OdDbPolyline& light);

#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint3d.h"

class OdDbDatabase;

// The arc or circle of the space a single pick at `point` means: the one
// whose curve passes nearest the point within `aperture`, or else the one
// whose centre the point is (where a running centre snap took the pick).
// Other entities under the pick (a hatch over a circle's edge) are passed
// over. Null when there is none.
OdDbObjectId CircleOrArcAt(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint3d& point, double aperture);

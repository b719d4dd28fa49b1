#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/db/BoundaryLoops.h"

#include <vector>

class OdDbDatabase;

// The region of the block `spaceId` around a picked point, found among the
// entities near it through the drawing's spatial index: the search widens
// until the loop found lies well inside what was searched, so a drawing of a
// million entities costs what its neighbourhood costs. `sources` receives
// the ids the loops' source numbers stand for.
BoundaryLoops::Region FindRegionAround(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint2d& seed,
                                       BoundaryLoops::Islands islands, std::vector<OdDbObjectId>& sources);

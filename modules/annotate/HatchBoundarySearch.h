#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/drawing/OdGeBoundaryLoops2d.h"

#include <vector>

class OdDbDatabase;
class OdDbEntity;

// The straight and circular segments of a curve entity seen in the plan (an
// ellipse or spline as its chords); empty for an entity that is no curve and
// for arcs that do not lie flat.
std::vector<OdGeCurveSeg2d> PlanSegments(const OdDbEntity& entity);

// The region of the block `spaceId` around a picked point, found among the
// entities near it through the drawing's spatial index: the search widens
// until the loop found lies well inside what was searched, so a drawing of a
// million entities costs what its neighbourhood costs. `sources` receives
// the ids the loops' source numbers stand for.
BoundaryLoops::Region FindRegionAround(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint2d& seed,
                                       BoundaryLoops::Islands islands, std::vector<OdDbObjectId>& sources);

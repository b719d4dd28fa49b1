#pragma once

#include "modules/modify/PlanShape.h"
#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"

#include <vector>

class OdDbDatabase;

// The live entities of `blockId` whose boxes overlap `box`, from the
// drawing's spatial index (endless lines and other unbounded entities always).
std::vector<OdDbObjectId> EntitiesInBox(OdDbDatabase& database, const OdDbObjectId& blockId, const OdGeExtents3d& box);

// Where `shape` (the shape of the entity `target`, which lies in `blockId`)
// is crossed by every other entity of the block: what TRIM cuts at when every
// entity is a cutting edge. Only the entities whose boxes overlap the
// target's are opened, found through the spatial index. Sorted by parameter.
std::vector<ShapeCut> CutsByEveryEntity(OdDbDatabase& database, const OdDbObjectId& blockId, const OdDbObjectId& target,
                                        const PlanShape& shape, const OdGeExtents3d& targetBox);

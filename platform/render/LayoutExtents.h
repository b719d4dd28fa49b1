#pragma once

#include "platform/drawing/OdGeExtents3d.h"

#include "platform/drawing/OdDbObjectId.h"

class OdDbDatabase;
class OdDbEntity;

// The block of the layout the drawing shows: model space, or the current
// sheet's paper also while model space is worked in through its viewport.
OdDbObjectId ShownLayoutBlock(const OdDbDatabase* database);

// The extents of what the drawing's current layout shows (model space or the
// sheet): every entity's box but the endless rays and construction lines.
// Invalid when there is nothing to measure.
OdGeExtents3d LayoutExtents(OdDbDatabase* database);
// The same measure for the entities of one block.
OdGeExtents3d BlockExtents(const OdDbObjectId& block);
// Whether an entity's box counts in these extents (endless lines do not).
bool CountsInExtents(const OdDbEntity* entity);

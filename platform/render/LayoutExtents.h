#pragma once

#include "platform/drawing/OdGeExtents3d.h"

class OdDbDatabase;

// The extents of what the drawing's current layout shows (model space or the
// sheet): every entity's box but the endless rays and construction lines.
// Invalid when there is nothing to measure.
OdGeExtents3d LayoutExtents(OdDbDatabase* database);

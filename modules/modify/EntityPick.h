#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdGePoint3d.h"

#include <functional>
#include <vector>

class DraftingSession;
class OdDbEntity;

// The entity of the current space nearest a picked point, within the pick
// box (PICKBOX pixels at the view's scale; a unit a pixel without a view),
// found through the drawing's spatial index; null when none lies that near.
// `accept` may leave entities out (the cutting edges of TRIM are not trimmed).
OdDbObjectId PickEntityAt(const DraftingSession& session, const OdGePoint3d& point,
                          const std::function<bool(const OdDbObjectId&)>& accept = {});

// The pick box's half size in drawing units.
double PickAperture(const DraftingSession& session);

// The live entities of the current space whose boxes overlap `box`, from the
// spatial index (endless lines and other unbounded entities always).
std::vector<OdDbObjectId> EntitiesNear(const DraftingSession& session, const OdGeExtents3d& box);

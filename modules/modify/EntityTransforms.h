#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeMatrix3d.h"

#include <vector>

class DraftingSession;

// Moves (or, with `copy`, copies) each entity by `transform`; an entity that
// cannot take it (a circle under a skew, say) is left as it was and counted.
// Copies go into the same space as their originals; their ids are appended
// to `copies` when given. Answers how many entities were done.
int TransformEntities(const DraftingSession& session, const std::vector<OdDbObjectId>& ids,
                      const OdGeMatrix3d& transform, bool copy, std::vector<OdDbObjectId>* copies = nullptr);

// Rotation about `center` in the plan by `angle` radians, with the sine and
// cosine of multiples of 30 and 45 degrees exact, so that a quarter turn
// moves (10,0) to (0,10) and not to (6e-16,10).
OdGeMatrix3d PlanRotation(double angle, const OdGePoint3d& center);
// Reflection in the plan line through `a` and `b`.
OdGeMatrix3d PlanMirror(const OdGePoint3d& a, const OdGePoint3d& b);
OdGeMatrix3d PlanScaling(double factor, const OdGePoint3d& center);
// The turn and even scale in the plan about `fixed` that takes `from` to
// `to` (the identity when `from` is `fixed`).
OdGeMatrix3d PlanSimilarity(const OdGePoint3d& fixed, const OdGePoint3d& from, const OdGePoint3d& to);

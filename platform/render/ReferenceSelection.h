#pragma once

// How a pick or an area takes a block reference without building the outline
// of everything it shows. Nested blocks that each hold several references of
// the next show copies by the billion while the file holds a few hundred
// entities: before a nested reference is walked into, the kept box of what it
// shows is tested, and one that lies wholly inside the area, or apart from it,
// or too far from the pick, decides without being walked. Where the copies
// pile up in one place, a walk meets at most a few hundred thousand entities
// and the references it has not entered by then decide by their boxes.
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint2d.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <vector>

class OdDbBlockReference;

namespace ReferenceSelection {

enum class Area
{
    Inside,   // a window or window polygon: every part strictly inside
    Crossing, // a crossing window or polygon: some part inside or on the border
    Fence     // an open chain: some part meets it
};

// Whether the area takes what `reference` shows (its contents at every
// depth and its attributes), carried by `transform`: as the tests of
// CZrSelectionShape answer for its whole outline.
bool Takes(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, Area area,
           const std::vector<OdGePoint2d>& figure);

// The plan distance from `point` to the nearest part `reference` shows; some
// distance above `reach` when no part lies within it.
double DistanceTo(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, const OdGePoint2d& point,
                  double reach);

// The entities inside `reference` (no attributes), at every depth, that the
// area takes one by one, appended to `found` with their paths below the
// reference and the transforms into the world.
void CollectTaken(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, Area area,
                  const std::vector<OdGePoint2d>& figure, std::vector<CZrEntityData>& found);

// The entity inside `reference`, at any depth, nearest `point` within
// `aperture` and no farther than `distance` (the last of equally near ones):
// false when there is none; else `nearest` gets its path below the reference
// and its transform, and `distance` how far it lies.
bool FindNearest(const OdDbBlockReference& reference, const OdGeMatrix3d& transform, const OdGePoint2d& point,
                 double aperture, CZrEntityData& nearest, double& distance);

} // namespace ReferenceSelection

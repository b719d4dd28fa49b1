#pragma once

#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGePoint3d.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/db/OdDbFullSubentPath.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class OdDbEntity;

// One path found by a decomposition: the block references from the
// outermost to the entity, and the transform that carries the entity's own
// coordinates into those of the space the path starts in.
struct CZrSubentPath
{
    OdDbFullSubentPath path;
    OdGeMatrix3d transform;

    // Level 0 is the object the path starts at, 2 the entity it leads to;
    // 1 the reference holding that entity (the start for a top-level one).
    OdDbObjectId objectId(int level) const;
};
using CZrSubentPaths = std::vector<CZrSubentPath>;

// Where a decomposition starts: an entity of a database by its path, or an
// entity not in a database by itself.
struct CZrDetailedSubentPath
{
    OdDbFullSubentPath path;
    const OdDbEntity* entity = nullptr;
};

namespace ZrSelectionSetHelper {

enum FilterFlags
{
    kIntoBlocks = 16, // block references give the paths of what they hold
    kLeavesOnly = 32, // a decomposed block reference gives no path of its own
};

// Decomposes `start` into the paths of the entities it consists of, appended
// to `paths`, and returns how many were added. With `worldToEye` and an
// aperture above 0, only entities whose box comes within `aperture` of
// `point` as the eye sees it are kept (endless ones always are). A block
// that holds a reference to itself, at any depth, is not entered again, nor is
// nesting deeper than 512 references followed.
int FilterObjectByAperture(int mode, const OdGeMatrix3d* worldToEye, const CZrDetailedSubentPath& start, int flags,
                           CZrSubentPaths& paths, const OdGePoint3d& point, const OdGeTol& tol, double aperture,
                           bool visibleOnly, bool skipErased);

// Calls `leaf` for each entity `start` shows, references taken apart at every
// depth, with the transform into the start's space (the entity is null where
// an id does not open), and returns how many there were. No path is kept, so
// the cost follows the entities alone, however deep the nesting. A walk that
// would meet more than `mostEntities` entities (references included) stops
// there and answers -1.
using LeafVisitor = std::function<void(const OdDbEntity* entity, const OdGeMatrix3d& transform)>;
int ForEachLeaf(const CZrDetailedSubentPath& start, bool skipErased, const LeafVisitor& leaf,
                std::size_t mostEntities = SIZE_MAX);

} // namespace ZrSelectionSetHelper

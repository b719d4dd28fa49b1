#include "platform/kernel/ZrSelectionSetHelper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/KeptBlockMeasures.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <set>

OdDbObjectId CZrSubentPath::objectId(int level) const
{
    const OdDbObjectIdArray& ids = path.objectIds();
    if (ids.empty())
        return OdDbObjectId();
    if (level <= 0)
        return ids.front();
    if (level == 1)
        return ids.size() >= 2 ? ids[ids.size() - 2] : ids.front();
    return ids.back();
}

namespace {

// Nesting deeper than any drawing needs is not followed (the same bound as a
// reference's own extents), so a crafted file cannot exhaust the stack.
constexpr std::size_t kMaxNesting = 512;
// A decomposition near a point meets at most this many entities and keeps
// at most this many paths: a drawing can file a few hundred entities that
// show a billion copies near the point (each block holding two references
// of the next), and a snap wants the few nearest.
constexpr std::size_t kMostEntitiesNear = std::size_t(1) << 20;
constexpr int kMostPathsNear = 1 << 14;

// One walk down a reference. The path to the entity in hand is kept in one
// array that grows and shrinks on the way, so a walk costs in proportion to
// the entities it meets, however deep they lie; a path is copied only for a
// caller that keeps it.
struct FilterWalk
{
    const OdGeMatrix3d* worldToEye;
    int flags;
    OdGePoint3d point;
    double aperture;
    bool visibleOnly;
    bool skipErased;
    std::function<void(const OdDbObjectIdArray&, const OdDbEntity*, const OdGeMatrix3d&)> found;
    OdDbObjectIdArray path;
    std::set<OdDbObjectId> openBlocks; // the blocks entered on the way down
    int added = 0;
    std::size_t entitiesLeft = SIZE_MAX; // entities the walk may still meet
    int mostAdded = INT_MAX;
    bool cut = false; // it met or kept as many as it may

    // Whether the walk may meet one more entity.
    bool Meet()
    {
        if (cut || entitiesLeft == 0 || added >= mostAdded) {
            cut = true;
            return false;
        }
        --entitiesLeft;
        return true;
    }

    // Whether the entity, carried by `transform`, shows within the aperture.
    bool Near(const OdDbEntity* entity, const OdGeMatrix3d& transform) const
    {
        if (!worldToEye || aperture <= 0.0)
            return true;
        OdGeExtents3d box;
        if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
            return true; // endless or unmeasured: the caller tests it exactly
        return BoxNear(box, transform);
    }
    bool BoxNear(OdGeExtents3d box, const OdGeMatrix3d& transform) const
    {
        box.transformBy(transform);
        box.transformBy(*worldToEye);
        const OdGePoint3d seen = worldToEye->transformPoint(point);
        const double dx = std::max({box.minPoint().x - seen.x, seen.x - box.maxPoint().x, 0.0});
        const double dy = std::max({box.minPoint().y - seen.y, seen.y - box.maxPoint().y, 0.0});
        return std::hypot(dx, dy) <= aperture;
    }
    // Whether anything the block shows, carried by `transform`, may come
    // within the aperture: a block whose kept box lies farther is not
    // walked into.
    bool ContentsMayBeNear(const OdDbObjectId& blockId, const OdGeMatrix3d& transform) const
    {
        if (!worldToEye || aperture <= 0.0)
            return true;
        const std::optional<BlockMeasure> measure = KeptBlockMeasure(blockId);
        if (!measure || measure->unbounded)
            return true;
        return measure->shown.isValidExtents() && BoxNear(measure->shown, transform);
    }

    void Add(const OdDbEntity* entity, const OdGeMatrix3d& transform)
    {
        found(path, entity, transform);
        ++added;
    }

    // `entity` (at the end of `path`) may be null: an id that does not open
    // still gives its path, so that the caller learns of it.
    void Visit(const OdDbEntity* entity, const OdGeMatrix3d& transform)
    {
        if (!Meet())
            return;
        if (!entity) {
            Add(entity, transform);
            return;
        }
        if (visibleOnly && !entity->visibility())
            return;
        const OdDbBlockReference* reference = dynamic_cast<const OdDbBlockReference*>(entity);
        if (!reference || !(flags & ZrSelectionSetHelper::kIntoBlocks)) {
            if (Near(entity, transform))
                Add(entity, transform);
            return;
        }
        if (!(flags & ZrSelectionSetHelper::kLeavesOnly) && Near(entity, transform))
            Add(entity, transform);
        const OdDbObjectId blockId = reference->blockTableRecord();
        const OdGeMatrix3d inner = transform * reference->blockTransform();
        if (!ContentsMayBeNear(blockId, inner))
            return;
        if (openBlocks.size() >= kMaxNesting || !openBlocks.insert(blockId).second)
            return; // a block inside itself adds nothing more
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (!block.isNull()) {
            for (const OdDbObjectId& id : block->entityIds()) {
                if (cut)
                    break;
                if (skipErased && id.isErased())
                    continue;
                path.push_back(id);
                OdDbEntityPtr child = OdDbEntity::cast(id.openObject());
                Visit(child.get(), inner);
                path.pop_back();
            }
        }
        openBlocks.erase(blockId);
    }

    int Run(const CZrDetailedSubentPath& start)
    {
        path = start.path.objectIds();
        if (start.entity) {
            Visit(start.entity, OdGeMatrix3d());
            return added;
        }
        if (path.empty())
            return 0;
        // The references leading to the start carry it into the outer space.
        OdGeMatrix3d transform;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            OdDbBlockReferencePtr outer = OdDbBlockReference::cast(path[i].openObject());
            if (!outer.isNull())
                transform = transform * outer->blockTransform();
        }
        OdDbEntityPtr entity = OdDbEntity::cast(path.back().openObject());
        Visit(entity.get(), transform);
        return added;
    }
};

} // namespace

int ZrSelectionSetHelper::FilterObjectByAperture(int, const OdGeMatrix3d* worldToEye,
                                                 const CZrDetailedSubentPath& start, int flags, CZrSubentPaths& paths,
                                                 const OdGePoint3d& point, const OdGeTol&, double aperture,
                                                 bool visibleOnly, bool skipErased)
{
    FilterWalk walk{worldToEye,
                    flags,
                    point,
                    aperture,
                    visibleOnly,
                    skipErased,
                    [&paths](const OdDbObjectIdArray& ids, const OdDbEntity*, const OdGeMatrix3d& transform) {
                        paths.push_back(CZrSubentPath{OdDbFullSubentPath(ids), transform});
                    },
                    {},
                    {},
                    0};
    walk.entitiesLeft = kMostEntitiesNear;
    walk.mostAdded = kMostPathsNear;
    return walk.Run(start);
}

int ZrSelectionSetHelper::ForEachLeaf(const CZrDetailedSubentPath& start, bool skipErased, const LeafVisitor& leaf,
                                      std::size_t mostEntities)
{
    FilterWalk walk{nullptr,
                    kIntoBlocks | kLeavesOnly,
                    OdGePoint3d::kOrigin,
                    0.0,
                    false,
                    skipErased,
                    [&leaf](const OdDbObjectIdArray&, const OdDbEntity* entity, const OdGeMatrix3d& transform) {
                        leaf(entity, transform);
                    },
                    {},
                    {},
                    0};
    walk.entitiesLeft = mostEntities;
    const int leaves = walk.Run(start);
    return walk.cut ? -1 : leaves;
}

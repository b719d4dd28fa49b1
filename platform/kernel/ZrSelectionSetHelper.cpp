#include "platform/kernel/ZrSelectionSetHelper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <algorithm>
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

    // Whether the entity, carried by `transform`, shows within the aperture.
    bool Near(const OdDbEntity* entity, const OdGeMatrix3d& transform) const
    {
        if (!worldToEye || aperture <= 0.0)
            return true;
        OdGeExtents3d box;
        if (entity->getGeomExtents(box) != eOk || !box.isValidExtents())
            return true; // endless or unmeasured: the caller tests it exactly
        box.transformBy(transform);
        box.transformBy(*worldToEye);
        const OdGePoint3d seen = worldToEye->transformPoint(point);
        const double dx = std::max({box.minPoint().x - seen.x, seen.x - box.maxPoint().x, 0.0});
        const double dy = std::max({box.minPoint().y - seen.y, seen.y - box.maxPoint().y, 0.0});
        return std::hypot(dx, dy) <= aperture;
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
        if (openBlocks.size() >= kMaxNesting || !openBlocks.insert(blockId).second)
            return; // a block inside itself adds nothing more
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (!block.isNull()) {
            const OdGeMatrix3d inner = transform * reference->blockTransform();
            for (const OdDbObjectId& id : block->entityIds()) {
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
    return walk.Run(start);
}

int ZrSelectionSetHelper::ForEachLeaf(const CZrDetailedSubentPath& start, bool skipErased, const LeafVisitor& leaf)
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
    return walk.Run(start);
}

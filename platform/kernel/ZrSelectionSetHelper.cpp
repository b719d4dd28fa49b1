#include "platform/kernel/ZrSelectionSetHelper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <algorithm>
#include <cmath>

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

struct FilterWalk
{
    const OdGeMatrix3d* worldToEye;
    int flags;
    OdGePoint3d point;
    double aperture;
    bool visibleOnly;
    bool skipErased;
    CZrSubentPaths& paths;
    std::vector<OdDbObjectId> openBlocks; // the blocks entered on the way down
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

    void Add(const OdDbObjectIdArray& ids, const OdGeMatrix3d& transform)
    {
        paths.push_back(CZrSubentPath{OdDbFullSubentPath(ids), transform});
        ++added;
    }

    // `entity` may be null: an id that does not open still gives its path,
    // so that the caller learns of it.
    void Visit(const OdDbEntity* entity, const OdDbObjectIdArray& ids, const OdGeMatrix3d& transform)
    {
        if (!entity) {
            Add(ids, transform);
            return;
        }
        if (visibleOnly && !entity->visibility())
            return;
        const OdDbBlockReference* reference = dynamic_cast<const OdDbBlockReference*>(entity);
        if (!reference || !(flags & ZrSelectionSetHelper::kIntoBlocks)) {
            if (Near(entity, transform))
                Add(ids, transform);
            return;
        }
        if (!(flags & ZrSelectionSetHelper::kLeavesOnly) && Near(entity, transform))
            Add(ids, transform);
        const OdDbObjectId blockId = reference->blockTableRecord();
        if (std::find(openBlocks.begin(), openBlocks.end(), blockId) != openBlocks.end())
            return; // a block inside itself adds nothing more
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        if (block.isNull())
            return;
        const OdGeMatrix3d inner = transform * reference->blockTransform();
        openBlocks.push_back(blockId);
        for (const OdDbObjectId& id : block->entityIds()) {
            if (skipErased && id.isErased())
                continue;
            OdDbObjectIdArray nested = ids;
            nested.push_back(id);
            OdDbEntityPtr child = OdDbEntity::cast(id.openObject());
            Visit(child.get(), nested, inner);
        }
        openBlocks.pop_back();
    }
};

} // namespace

int ZrSelectionSetHelper::FilterObjectByAperture(int, const OdGeMatrix3d* worldToEye,
                                                 const CZrDetailedSubentPath& start, int flags, CZrSubentPaths& paths,
                                                 const OdGePoint3d& point, const OdGeTol&, double aperture,
                                                 bool visibleOnly, bool skipErased)
{
    FilterWalk walk{worldToEye, flags, point, aperture, visibleOnly, skipErased, paths, {}, 0};
    if (start.entity) {
        walk.Visit(start.entity, start.path.objectIds(), OdGeMatrix3d());
        return walk.added;
    }
    const OdDbObjectIdArray& ids = start.path.objectIds();
    if (ids.empty())
        return 0;
    // The references leading to the start carry it into the outer space.
    OdGeMatrix3d transform;
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        OdDbBlockReferencePtr outer = OdDbBlockReference::cast(ids[i].openObject());
        if (!outer.isNull())
            transform = transform * outer->blockTransform();
    }
    OdDbEntityPtr entity = OdDbEntity::cast(ids.back().openObject());
    walk.Visit(entity.get(), ids, transform);
    return walk.added;
}

/*
 * Gathers the cuts on one entity by asking the spatial index for candidates, turning each usable
 * one into a plan shape and crossing it with the target's shape.
 */
#include "modules/modify/TrimCuts.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/render/CZrSpatialIndex.h"

#include <algorithm>

std::vector<OdDbObjectId> EntitiesInBox(OdDbDatabase& database, const OdDbObjectId& blockId, const OdGeExtents3d& box)
{
    return CZrSpatialIndex::Of(&database).Query(blockId, box);
}

std::vector<ShapeCut> CutsByEveryEntity(OdDbDatabase& database, const OdDbObjectId& blockId, const OdDbObjectId& target,
                                        const PlanShape& shape, const OdGeExtents3d& targetBox)
{
    std::vector<ShapeCut> cuts;
    for (const OdDbObjectId& id : EntitiesInBox(database, blockId, targetBox)) {
        // The target lies in its own box, so the query can answer it too.
        if (id == target)
            continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (entity.isNull())
            continue;
        const PlanShape edge = ShapeOf(entity.get());
        if (edge.kind == ShapeKind::None)
            continue;
        for (const ShapeCut& cut : CrossingsOf(shape, edge))
            cuts.push_back(cut);
    }
    // Each edge's cuts come sorted, but the edges follow in query order. Cuts of two edges at one
    // place both stay in the list.
    std::sort(cuts.begin(), cuts.end(), [](const ShapeCut& a, const ShapeCut& b) { return a.param < b.param; });
    return cuts;
}

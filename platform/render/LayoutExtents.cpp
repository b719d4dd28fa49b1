#include "platform/render/LayoutExtents.h"
#include "platform/render/CZrSpatialIndex.h"
#include "platform/drawing/InParts.h"

#include "platform/drawing/db/OdDbLine.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"

#include <vector>

OdDbObjectId ShownLayoutBlock(const OdDbDatabase* database)
{
    if (!database)
        return OdDbObjectId();
    OdDbLayoutPtr layout = OdDbLayout::cast(database->currentLayoutId().openObject());
    return layout.isNull() ? database->getModelSpaceId() : layout->getBlockTableRecordId();
}

OdGeExtents3d LayoutExtents(OdDbDatabase* database)
{
    return database ? BlockExtents(ShownLayoutBlock(database)) : OdGeExtents3d();
}

namespace {

// A block this large is measured on several threads, or taken from its index.
constexpr std::size_t kEntitiesToMeasureOnThreads = 65536;

// Adds an entity's box unless it is endless or has none.
void AddExtents(OdGeExtents3d& all, const OdDbEntity* entity)
{
    OdGeExtents3d extents;
    if (entity && CountsInExtents(entity) && entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
        all.addPoint(extents.minPoint());
        all.addPoint(extents.maxPoint());
    }
}

} // namespace

bool CountsInExtents(const OdDbEntity* entity)
{
    return !OdDbRay::cast(entity).get() && !OdDbXline::cast(entity).get();
}

OdGeExtents3d BlockExtents(const OdDbObjectId& block)
{
    OdGeExtents3d all;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(block.openObject());
    if (space.isNull())
        return all;
    const OdDbEntityIdList& ids = space->entityIds();
    const std::size_t threads = ids.size() >= kEntitiesToMeasureOnThreads ? PartsForLargeWork() : 1;
    if (threads < 2) {
        // A drawing just read, whose lines entered its index as they were
        // read, is measured while the block's tree is built: its first
        // picture builds that tree all the same, and a walk here would open
        // every entity a second time before it.
        if (CZrSpatialIndex* index = CZrSpatialIndex::Existing(block.database());
            index && index->BuiltOrEnteredWhileRead(block) && index->MeasuredExtents(block, all))
            return all;
        for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step())
            AddExtents(all, OdDbEntity::cast(it->entity().get()).get());
        return all;
    }
    // A large drawing is measured while its index is built, which drawing it
    // needs all the same.
    if (OdDbDatabase* database = block.database();
        database && CZrSpatialIndex::Of(database).MeasuredExtents(block, all))
        return all;
    // Else the thin lines (most of such a drawing) are measured side by side,
    // as the box of their ends; other entities may measure through shared
    // services (a text's font) and are measured on this thread after them.
    // A box is the same whichever order the boxes are added in.
    struct Share
    {
        OdGeExtents3d lines;
        std::vector<OdDbObjectId> others;
    };
    std::vector<Share> shares(threads);
    RunInRuns(threads, ids.size(), 8192, [&](std::size_t thread, std::size_t begin, std::size_t end) {
        Share& share = shares[thread];
        for (std::size_t i = begin; i < end; ++i) {
            OdDbObjectPtr object = ids[i].openObject();
            if (object.isNull())
                continue; // erased
            const auto* line = object->isA() == OdDbLine::desc() ? static_cast<const OdDbLine*>(object.get()) : nullptr;
            if (line && line->thickness() == 0.0) {
                share.lines.addPoint(line->startPoint());
                share.lines.addPoint(line->endPoint());
            } else
                share.others.push_back(ids[i]);
        }
    });
    for (const Share& share : shares) {
        if (share.lines.isValidExtents()) {
            all.addPoint(share.lines.minPoint());
            all.addPoint(share.lines.maxPoint());
        }
        for (const OdDbObjectId& id : share.others)
            AddExtents(all, OdDbEntity::cast(id.openObject().get()).get());
    }
    return all;
}

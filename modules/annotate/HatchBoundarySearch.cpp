#include "modules/annotate/HatchBoundarySearch.h"

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/render/CZrSpatialIndex.h"

#include <algorithm>
#include <cmath>

namespace {

// The curve pieces of the entities, each numbered by its entity's place.
void PiecesOf(const std::vector<OdDbObjectId>& ids, std::vector<CurvePiece>& pieces, std::vector<std::size_t>& numbers)
{
    pieces.clear();
    numbers.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        OdDbEntityPtr entity = OdDbEntity::cast(ids[i].openObject());
        if (entity.isNull() || !entity->visibility() || !OdDbProxyEntity::cast(entity).isNull())
            continue;
        std::vector<CurvePiece> own;
        if (!entity->getCurvePieces(own))
            continue;
        for (CurvePiece& piece : own) {
            pieces.push_back(piece);
            numbers.push_back(i);
        }
    }
}

bool Inside(const BoundaryLoops::Loop& loop, const OdGeExtents3d& box, double margin)
{
    return loop.low.x > box.minPoint().x + margin && loop.low.y > box.minPoint().y + margin &&
           loop.high.x < box.maxPoint().x - margin && loop.high.y < box.maxPoint().y - margin;
}

} // namespace

BoundaryLoops::Region FindRegionAround(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint2d& seed,
                                       BoundaryLoops::Islands islands, std::vector<OdDbObjectId>& sources)
{
    CZrSpatialIndex& index = CZrSpatialIndex::Of(&database);
    OdGeExtents3d all;
    const bool measured = index.MeasuredExtents(spaceId, all) && all.isValidExtents();
    double reach = 1.0;
    if (measured) {
        const OdGeVector3d size = all.maxPoint() - all.minPoint();
        reach = std::max({size.x, size.y, 1e-6}) / 1024;
    }
    std::vector<CurvePiece> pieces;
    std::vector<std::size_t> numbers;
    for (int round = 0;; ++round) {
        const OdGeExtents3d box(OdGePoint3d(seed.x - reach, seed.y - reach, -1e300),
                                OdGePoint3d(seed.x + reach, seed.y + reach, 1e300));
        std::vector<OdDbObjectId> ids = index.Query(spaceId, box);
        PiecesOf(ids, pieces, numbers);
        BoundaryLoops::Region region = BoundaryLoops::FindAround(pieces, numbers, seed, islands);
        const bool everything = !measured || round > 60 ||
                                (box.minPoint().x <= all.minPoint().x && box.minPoint().y <= all.minPoint().y &&
                                 box.maxPoint().x >= all.maxPoint().x && box.maxPoint().y >= all.maxPoint().y);
        // A loop well inside the box is the loop of the whole drawing: what
        // lies outside the box cannot cross it or lie inside it.
        if ((region.found && Inside(region.outer, box, reach * 1e-6)) || everything) {
            sources = std::move(ids);
            return region;
        }
        reach *= 4;
    }
}

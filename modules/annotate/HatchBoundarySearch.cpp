#include "modules/annotate/HatchBoundarySearch.h"

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/db/CurvePiece.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbProxyObject.h"
#include "platform/render/CZrSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The segments of the entities, each numbered by its entity's place.
void PiecesOf(const std::vector<OdDbObjectId>& ids, std::vector<OdGeCurveSeg2d>& pieces,
              std::vector<std::size_t>& numbers)
{
    pieces.clear();
    numbers.clear();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        OdDbEntityPtr entity = OdDbEntity::cast(ids[i].openObject());
        if (entity.isNull() || !entity->visibility() || !OdDbProxyEntity::cast(entity).isNull())
            continue;
        for (const OdGeCurveSeg2d& segment : PlanSegments(*entity)) {
            pieces.push_back(segment);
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

std::vector<OdGeCurveSeg2d> PlanSegments(const OdDbEntity& entity)
{
    std::vector<CurvePiece> pieces;
    std::vector<OdGeCurveSeg2d> segments;
    if (!entity.getCurvePieces(pieces))
        return segments;
    for (const CurvePiece& piece : pieces) {
        const OdGePoint3d s = piece.startPoint();
        if (!piece.isArc) {
            segments.push_back(OdGeCurveSeg2d::Line(OdGePoint2d(s.x, s.y), OdGePoint2d(piece.end.x, piece.end.y)));
            continue;
        }
        // Seen from above, an arc turning about a downward normal turns the
        // other way; one in a tilted plane is no circle in the plan.
        const OdGeVector3d n = piece.normal;
        if (std::fabs(n.x) > 1e-9 || std::fabs(n.y) > 1e-9 || n.z == 0)
            continue;
        const OdGePoint2d centre(piece.center.x, piece.center.y);
        const double sweep = (n.z > 0 ? 1.0 : -1.0) * std::min(piece.sweep, 2 * std::numbers::pi);
        segments.push_back(
            OdGeCurveSeg2d::Arc(centre, piece.radius, std::atan2(s.y - centre.y, s.x - centre.x), sweep));
    }
    return segments;
}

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
    const std::size_t total = index.Count(spaceId);
    std::vector<OdGeCurveSeg2d> pieces;
    std::vector<std::size_t> numbers;
    for (int round = 0;; ++round) {
        const OdGeExtents3d box(OdGePoint3d(seed.x - reach, seed.y - reach, -1e300),
                                OdGePoint3d(seed.x + reach, seed.y + reach, 1e300));
        std::vector<OdDbObjectId> ids = index.Query(spaceId, box);
        PiecesOf(ids, pieces, numbers);
        BoundaryLoops::Region region = BoundaryLoops::FindAround(pieces, numbers, seed, islands);
        // Once the box holds every entity, what it finds is all there is.
        const bool everything =
            round > 80 || ids.size() >= total ||
            (measured && box.minPoint().x <= all.minPoint().x && box.minPoint().y <= all.minPoint().y &&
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

/*
 * Finds the straight piece in the active layout nearest to a picked point and returns a point on
 * its line with its direction in plan. One pass reduces lines, xlines, rays and the straight
 * segments of polylines to a base, a direction and a parameter range, and a shared lambda keeps
 * the closest so far. Z plays no part in the distances.
 */
#include "modules/draw/LineObjects.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPolyline.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The distance in plan from `p` to the piece from `a` along `d` between the
// parameters `from` and `to` (infinite for endless ends).
double PlanDistance(const OdGePoint3d& a, const OdGeVector3d& d, double from, double to, const OdGePoint3d& p)
{
    const double squared = d.x * d.x + d.y * d.y;
    // t is where the perpendicular from p meets the line. With a (0,0), d (10,0) and p (12,3) it
    // is 1.2: a segment clamps that to 1 and measures to its end, about 3.61, while an endless
    // piece keeps 1.2 and gets 3.
    double t = squared > 0.0 ? ((p.x - a.x) * d.x + (p.y - a.y) * d.y) / squared : 0.0;
    t = std::clamp(t, from, to);
    return std::hypot(a.x + t * d.x - p.x, a.y + t * d.y - p.y);
}

} // namespace

std::optional<LineObject> LineObjectNear(OdDbDatabase& database, const OdGePoint3d& pick, double aperture)
{
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(database.getActiveLayoutBTRId().openObject(OdDb::kForRead).get());
    if (space.isNull())
        return std::nullopt;
    const double endless = std::numeric_limits<double>::infinity();
    std::optional<LineObject> best;
    // The aperture is the first limit to beat; a piece exactly that far still counts, and of equal
    // distances the later one wins.
    double bestDistance = aperture;
    // A piece with no length in plan has no direction to follow.
    const auto consider = [&](const OdGePoint3d& a, const OdGeVector3d& d, double from, double to) {
        if (std::hypot(d.x, d.y) <= 0.0)
            return;
        const double distance = PlanDistance(a, d, from, to, pick);
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = LineObject{a, OdGeVector3d(d.x, d.y, 0.0).normal()};
        }
    };
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        if (entity.isNull())
            continue;
        if (const auto* line = dynamic_cast<const OdDbLine*>(entity.get())) {
            consider(line->startPoint(), line->endPoint() - line->startPoint(), 0.0, 1.0);
        } else if (const auto* xline = dynamic_cast<const OdDbXline*>(entity.get())) {
            consider(xline->basePoint(), xline->unitDir(), -endless, endless);
        } else if (const auto* ray = dynamic_cast<const OdDbRay*>(entity.get())) {
            consider(ray->basePoint(), ray->unitDir(), 0.0, endless);
        } else if (const auto* polyline = dynamic_cast<const OdDbPolyline*>(entity.get())) {
            const unsigned int count = polyline->numVerts();
            // An open polyline has one segment fewer than vertices; the test for 0 keeps the
            // unsigned count from wrapping.
            const unsigned int segments = polyline->isClosed() ? count : (count > 0 ? count - 1 : 0);
            for (unsigned int i = 0; i < segments; ++i) {
                if (polyline->getBulgeAt(i) != 0.0)
                    continue;
                const OdGePoint3d a = polyline->getPointAt(i);
                // The modulo closes the loop: with 4 vertices, segment 3 runs back to vertex 0.
                consider(a, polyline->getPointAt((i + 1) % count) - a, 0.0, 1.0);
            }
        }
    }
    return best;
}

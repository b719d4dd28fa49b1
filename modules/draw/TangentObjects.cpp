/*
 * Finds the entity nearest a picked point in the active layout's block and reduces it to a plain
 * line or circle for tangent constructions. TangentObjectNear walks the block once, measuring
 * lines with SegmentDistance and circles by their distance from the rim, with OnArc limiting arcs
 * to their drawn part. All distances are taken in x and y; z is ignored.
 */
#include "modules/draw/TangentObjects.h"

#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using OdGeCircleConstruction::TangentObject;

double SegmentDistance(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double squared = dx * dx + dy * dy;
    // The foot of the perpendicular as a fraction of the segment; a segment of no length uses its
    // start point and avoids a division by zero.
    double t = squared > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / squared : 0.0;
    // Beyond either end, the nearest point is the end itself.
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

bool OnArc(const OdDbArc& arc, const OdGePoint3d& p)
{
    const double angle = std::atan2(p.y - arc.center().y, p.x - arc.center().x);
    const double twoPi = 2.0 * std::numbers::pi;
    // The double fmod brings differences of either sign into 0 to a full turn. An arc from 270 to
    // 90 degrees gives -180, which becomes a sweep of 180; a pick at 0 degrees lies 90 past the
    // start and so is on the arc.
    const double sweep = std::fmod(std::fmod(arc.endAngle() - arc.startAngle(), twoPi) + twoPi, twoPi);
    const double at = std::fmod(std::fmod(angle - arc.startAngle(), twoPi) + twoPi, twoPi);
    return at <= sweep;
}

} // namespace

std::optional<TangentObject> TangentObjectNear(OdDbDatabase& database, const OdGePoint3d& pick, double aperture)
{
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(database.getActiveLayoutBTRId().openObject(OdDb::kForRead).get());
    if (space.isNull())
        return std::nullopt;
    std::optional<TangentObject> best;
    // Starting from the aperture lets one comparison do both jobs: being within reach and being
    // nearer than the best so far. On a tie the later entity wins.
    double bestDistance = aperture;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        if (entity.isNull())
            continue;
        if (const auto* line = dynamic_cast<const OdDbLine*>(entity.get())) {
            const double distance = SegmentDistance(line->startPoint(), line->endPoint(), pick);
            // A line whose ends coincide has no direction and cannot stand for a whole line.
            if (distance <= bestDistance && !line->startPoint().isEqualTo(line->endPoint())) {
                bestDistance = distance;
                best = TangentObject{true, OdGePoint2d(line->startPoint().x, line->startPoint().y),
                                     OdGePoint2d(line->endPoint().x, line->endPoint().y), 0.0};
            }
        } else if (const auto* circle = dynamic_cast<const OdDbCircle*>(entity.get())) {
            // Arcs come through the circle branch as well, so the second cast tells whether the
            // sweep has to be tested.
            const auto* arc = dynamic_cast<const OdDbArc*>(circle);
            const double distance =
                std::fabs(std::hypot(pick.x - circle->center().x, pick.y - circle->center().y) - circle->radius());
            if (distance <= bestDistance && (!arc || OnArc(*arc, pick))) {
                bestDistance = distance;
                best = TangentObject{false, OdGePoint2d(circle->center().x, circle->center().y), OdGePoint2d(),
                                     circle->radius()};
            }
        }
    }
    return best;
}

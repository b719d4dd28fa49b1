/*
 * Decides which circle or arc a picked point means, looking at the plan from above. The spatial
 * index supplies the candidates near the point, and each is measured by its distance from the
 * curve; arcs must also cover the direction of the pick. A hit on a curve wins over a hit on a
 * centre, which is kept only as a fallback.
 */
#include "modules/annotate/CirclePick.h"

#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/render/CZrSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

// Whether the angle lies on the arc, turning counter-clockwise from its start.
bool OnArcSweep(const OdDbArc& arc, double angle)
{
    const double turn = 2 * std::numbers::pi;
    // An end angle at or before the start means the arc passes through zero. From 350 to 10
    // degrees the difference is -340, which becomes a sweep of 20; an angle of 5 degrees lies 15
    // along and is on the arc. Equal angles count as a full turn.
    double sweep = std::fmod(arc.endAngle() - arc.startAngle(), turn);
    if (sweep <= 0)
        sweep += turn;
    double along = std::fmod(angle - arc.startAngle(), turn);
    if (along < 0)
        along += turn;
    return along <= sweep;
}

} // namespace

OdDbObjectId CircleOrArcAt(OdDbDatabase& database, OdDbObjectId spaceId, const OdGePoint3d& point, double aperture)
{
    const double reach = std::max(aperture, 0.0);
    // The box is practically unbounded in z, so the elevation of a circle does not matter to the
    // pick.
    const OdGeExtents3d box(OdGePoint3d(point.x - reach, point.y - reach, -1e300),
                            OdGePoint3d(point.x + reach, point.y + reach, 1e300));
    // The tolerance grows with the coordinates, as rounding does: 1e-9 near the origin, 0.001 at
    // 1000000.
    const double hair = 1e-9 * std::max({1.0, std::fabs(point.x), std::fabs(point.y)});
    OdDbObjectId best;
    double bestDistance = std::numeric_limits<double>::infinity();
    OdDbObjectId centred;
    for (const OdDbObjectId& id : CZrSpatialIndex::Of(&database).Query(spaceId, box)) {
        if (id.isErased())
            continue;
        // An arc passes this cast too, being a kind of circle; its sweep is checked further down.
        OdDbCirclePtr circle = OdDbCircle::cast(id.openObject());
        if (circle.isNull())
            continue;
        const OdGeVector3d normal = circle->normal();
        if (std::fabs(normal.x) > 1e-12 || std::fabs(normal.y) > 1e-12)
            continue; // seen edge-on or slanted from above: no circle in the plan
        const double dx = point.x - circle->center().x, dy = point.y - circle->center().y;
        const double fromCentre = std::hypot(dx, dy);
        // At the centre there is no direction to test against a sweep, so the entity is only
        // noted. The first one found stands for several concentric circles.
        if (fromCentre <= hair) {
            if (centred.isNull())
                centred = id;
            continue;
        }
        if (OdDbArcPtr arc = OdDbArc::cast(circle); !arc.isNull() && !OnArcSweep(*arc, std::atan2(dy, dx)))
            continue;
        // For radius 5 and a pick 5.3 from the centre the distance is 0.3, inside an aperture of
        // 0.5. The reach test is still needed, since the index answers for a box and not for the
        // curve; on a tie the earlier candidate stays.
        const double distance = std::fabs(fromCentre - circle->radius());
        if (distance <= reach && distance < bestDistance) {
            bestDistance = distance;
            best = id;
        }
    }
    return best.isNull() ? centred : best;
}

/*
 * Turns a picked point into the entity under it. The pick box is first sized in drawing units, the
 * spatial index then yields the candidates whose boxes overlap it, and the candidates are measured
 * one by one for the nearest.
 */
#include "modules/modify/EntityPick.h"

#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/PlanShape.h"
#include "modules/modify/TrimCuts.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <cmath>
#include <limits>

double PickAperture(const DraftingSession& session)
{
    double unitsPerPixel = 1.0;
    try {
        const double viewHeight = RealVariable(session, u"VIEWSIZE", 0.0);
        OdResBufPtr screen = session.database().getSysVar(OdString(u"SCREENSIZE"));
        // View height over screen height in pixels: 100 units on 1000 pixels make 0.1 a pixel, and
        // a PICKBOX of 3 then reaches 0.3 units.
        const double pixels = screen.isNull() ? 0.0 : screen->getPoint2d().y;
        if (viewHeight > 0.0 && pixels > 0.0 && std::isfinite(viewHeight / pixels))
            unitsPerPixel = viewHeight / pixels;
    } catch (...) {
        // No view: a unit a pixel, as the shell's own picking takes it.
    }
    return std::max(1.0, double(IntVariable(session, u"PICKBOX", 3))) * unitsPerPixel;
}

std::vector<OdDbObjectId> EntitiesNear(const DraftingSession& session, const OdGeExtents3d& box)
{
    OdDbDatabase& database = session.database();
    return EntitiesInBox(database, database.getActiveLayoutBTRId(), box);
}

OdDbObjectId PickEntityAt(const DraftingSession& session, const OdGePoint3d& point,
                          const std::function<bool(const OdDbObjectId&)>& accept)
{
    const double aperture = PickAperture(session);
    // The box is all but endless in z, so elevation does not keep an entity from being picked.
    const OdGeExtents3d box(OdGePoint3d(point.x - aperture, point.y - aperture, -1e300),
                            OdGePoint3d(point.x + aperture, point.y + aperture, 1e300));
    OdDbObjectId best;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const OdDbObjectId& id : EntitiesNear(session, box)) {
        // An empty `accept` lets everything through.
        if (accept && !accept(id))
            continue;
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        if (entity.isNull())
            continue;
        double distance = std::numeric_limits<double>::infinity();
        const PlanShape shape = ShapeOf(entity.get());
        if (shape.kind != ShapeKind::None) {
            OdGePoint2d nearest;
            shape.closestParam(point.convert2d(), &nearest);
            distance = nearest.distanceTo(point.convert2d());
        } else {
            // Not a curve (a text, a block reference): picked inside its box.
            OdGeExtents3d extents;
            if (entity->getGeomExtents(extents) == eOk && extents.minPoint().x <= point.x &&
                point.x <= extents.maxPoint().x && extents.minPoint().y <= point.y && point.y <= extents.maxPoint().y)
                distance = aperture;
        }
        // An overlapping box is not enough: a curve near the box's corner can lie 1.4 apertures
        // away. Entities picked by their box count as exactly one aperture off, so a closer curve
        // beats them; on a tie the first found stays.
        if (distance <= aperture && distance < bestDistance) {
            bestDistance = distance;
            best = id;
        }
    }
    return best;
}

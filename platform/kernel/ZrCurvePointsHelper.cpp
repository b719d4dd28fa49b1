#include "platform/kernel/ZrCurvePointsHelper.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/kernel/CZrGeomUtils.h"
#include "platform/kernel/CZrOsnapPoint.h"
#include "platform/kernel/CZrUtils.h"

#include <cmath>

namespace {
// Distance across the screen: eye coordinates without depth.
double SeenDistance(const OdGeMatrix3d& worldToEye, const OdGePoint3d& a, const OdGePoint3d& b)
{
    const OdGePoint3d ea = worldToEye.transformPoint(a);
    const OdGePoint3d eb = worldToEye.transformPoint(b);
    return std::hypot(ea.x - eb.x, ea.y - eb.y);
}
} // namespace

int ZrCurvePointsHelper::GetClosestOsnapPoint(const OdGeMatrix3d& worldToEye, int mask,
                                              const std::vector<OdDbFullSubentPath>& paths, ZrOsnapNode& node,
                                              std::vector<ZrOsnapNode>* nodes, const OdGePoint3d& pick,
                                              const OdGePoint3d& lastPoint, double aperture, OsnapReach reach)
{
    if (mask & CZrUtils::kOsnapSuppressBit)
        return -1;
    struct Opened
    {
        OdDbEntityPtr entity;
        const OdDbFullSubentPath* path;
    };
    std::vector<Opened> entities;
    for (const OdDbFullSubentPath& path : paths) {
        try {
            OdDbEntityPtr entity = CZrGeomUtils::OpenEntityAtPath(path);
            if (!entity.isNull())
                entities.push_back({entity, &path});
        } catch (const OdError&) {
            // an erased or foreign object under the pick offers no points
        }
    }
    bool found = false;
    double best = 0;
    // For the cursor, a point on the geometry is offered where the aperture
    // box shows it: an entity that only passes through the box (a long line)
    // has ends and a middle far from the cursor, and jumping there would put
    // the pick where the user never pointed.
    const OdGePoint3d seenPick = worldToEye.transformPoint(pick);
    const auto inReach = [&](int mode, const OdGePoint3d& p) {
        if (reach == OsnapReach::AnyPointOfTheEntities || mode == CZrOsnapPoint::kCenter ||
            mode == CZrOsnapPoint::kInsertion || mode == CZrOsnapPoint::kPerpendicular ||
            mode == CZrOsnapPoint::kTangent)
            return true;
        const OdGePoint3d seen = worldToEye.transformPoint(p);
        return std::fabs(seen.x - seenPick.x) <= aperture && std::fabs(seen.y - seenPick.y) <= aperture;
    };
    const auto consider = [&](int mode, const OdGePoint3d& p, const OdDbFullSubentPath& first,
                              const OdDbFullSubentPath& second) {
        if (!inReach(mode, p))
            return;
        const ZrOsnapNode candidate{mode, p, first, second};
        if (nodes)
            nodes->push_back(candidate);
        const double d = SeenDistance(worldToEye, p, pick);
        if (!found || d < best) {
            found = true;
            best = d;
            node = candidate;
        }
    };
    const auto on = [&](int mode) { return (mask & CZrUtils::ConvertToOSMODE(mode)) != 0; };
    for (int mode = CZrOsnapPoint::kEnd; mode <= CZrOsnapPoint::kNearest; ++mode) {
        if (mode == CZrOsnapPoint::kIntersection || !on(mode))
            continue;
        for (const Opened& opened : entities) {
            OdGePoint3dArray points;
            opened.entity->getOsnapPoints(OdDb::OsnapMode(mode), 0, pick, lastPoint, worldToEye, points);
            for (const OdGePoint3d& p : points)
                consider(mode, p, *opened.path, OdDbFullSubentPath());
        }
    }
    const bool intersection = on(CZrOsnapPoint::kIntersection);
    const bool apparent = on(CZrOsnapPoint::kApparentIntersection);
    if (intersection || apparent) {
        // Seen along the view: the plane through the origin square to the eye's Z axis.
        OdGeVector3d towardsEye = worldToEye.inverse().transformVector(OdGeVector3d(0, 0, 1));
        const OdGePlane seen(OdGePoint3d(0, 0, 0), towardsEye.isZeroLength() ? OdGeVector3d(0, 0, 1) : towardsEye);
        for (std::size_t i = 0; i < entities.size(); ++i)
            for (std::size_t j = i + 1; j < entities.size(); ++j) {
                OdGePoint3dArray points;
                if (intersection)
                    entities[i].entity->intersectWith(entities[j].entity.get(), OdDb::kOnBothOperands, points);
                if (!points.empty()) {
                    for (const OdGePoint3d& p : points)
                        if (SeenDistance(worldToEye, p, pick) <= aperture)
                            consider(CZrOsnapPoint::kIntersection, p, *entities[i].path, *entities[j].path);
                    continue;
                }
                if (!apparent)
                    continue;
                // Curves that only seem to cross do so at two heights; the point
                // taken is on the curve nearer the eye, the one seen there, whatever
                // order the curves were found in.
                OdGePoint3dArray onFirst;
                OdGePoint3dArray onSecond;
                entities[i].entity->intersectWith(entities[j].entity.get(), OdDb::kOnBothOperands, seen, onFirst);
                entities[j].entity->intersectWith(entities[i].entity.get(), OdDb::kOnBothOperands, seen, onSecond);
                for (const OdGePoint3d& p : onFirst) {
                    if (SeenDistance(worldToEye, p, pick) > aperture)
                        continue;
                    const OdGePoint3d* partner = nullptr;
                    for (const OdGePoint3d& q : onSecond)
                        if (!partner || SeenDistance(worldToEye, p, q) < SeenDistance(worldToEye, p, *partner))
                            partner = &q;
                    if (partner && worldToEye.transformPoint(*partner).z > worldToEye.transformPoint(p).z)
                        consider(CZrOsnapPoint::kApparentIntersection, *partner, *entities[j].path, *entities[i].path);
                    else
                        consider(CZrOsnapPoint::kApparentIntersection, p, *entities[i].path, *entities[j].path);
                }
            }
    }
    return found ? 0 : -1;
}

// POLYGON: a regular polygon as a closed LWPOLYLINE, inscribed in or
// circumscribed about a circle of a given radius, or standing on an edge.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <QObject>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace {

// The polygon of `sides` vertices about `center`, the first at `radius` in
// the direction `angle`, counter-clockwise.
OdDbEntityPtr MakePolygon(const OdGePoint3d& center, int sides, double radius, double angle)
{
    OdDbPolylinePtr polygon = OdDbPolyline::createObject();
    const double step = 2.0 * std::numbers::pi / sides;
    for (int i = 0; i < sides; ++i) {
        const double a = angle + i * step;
        polygon->addVertexAt(unsigned(i), OdGePoint2d(center.x + radius * std::cos(a), center.y + radius * std::sin(a)),
                             0.0, 0.0, 0.0);
    }
    polygon->setElevation(center.z);
    polygon->setClosed(true);
    return OdDbEntityPtr(polygon.get());
}

// With a radius typed, the bottom edge lies level: the first vertex half a
// side's angle before straight down.
double LevelStart(int sides)
{
    return -std::numbers::pi / 2.0 - std::numbers::pi / sides;
}

// The vertex radius for a circle's radius: the same inscribed; through the
// sides' middles circumscribed.
double VertexRadius(int sides, double radius, bool circumscribed)
{
    return circumscribed ? radius / std::cos(std::numbers::pi / sides) : radius;
}

void ByEdge(const DraftingSession& session, int sides)
{
    OdDbUserIO& io = session.io();
    const Answer<OdGePoint3d> first = AskPoint(io, QObject::tr("Specify first endpoint of edge:"));
    if (!first.hasValue())
        return;
    // The polygon lies to the left of the edge from the first end to the second.
    const auto fromEdge = [sides, a = first.value](const OdGePoint3d& b) -> OdDbEntityPtr {
        const double edge = a.distanceTo(b);
        if (!(edge > 0.0))
            return OdDbEntityPtr();
        const double half = std::numbers::pi / sides;
        const double radius = edge / (2.0 * std::sin(half));
        const double apothem = edge / (2.0 * std::tan(half));
        const double ux = (b.x - a.x) / edge, uy = (b.y - a.y) / edge;
        const OdGePoint3d center((a.x + b.x) / 2.0 - uy * apothem, (a.y + b.y) / 2.0 + ux * apothem, a.z);
        return MakePolygon(center, sides, radius, std::atan2(a.y - center.y, a.x - center.x));
    };
    OdStaticRxObject<PointPreviewFrom> preview(
        &session.database(), first.value,
        [&](const OdGePoint3d& cursor, PreviewEntities& into) { into.add(fromEdge(cursor)); });
    const Answer<OdGePoint3d> second = AskPoint(io, QObject::tr("Specify second endpoint of edge:"), {}, &preview);
    if (second.hasValue()) {
        const OdDbEntityPtr polygon = fromEdge(second.value);
        if (!polygon.isNull())
            session.addEntity(polygon.get());
    }
}

} // namespace

void RunPolygon(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbUserIO& io = session.io();
    // The last polygon's number of sides is offered again.
    const int offered = std::clamp(session.integerVariable(u"POLYSIDES", 4), 3, 1024);
    int sides = 0;
    for (;;) {
        const Answer<int> answer = AskInteger(io, QObject::tr("Enter number of sides <%1>:").arg(offered), offered);
        if (!answer.hasValue())
            return;
        if (answer.value >= 3 && answer.value <= 1024) {
            sides = answer.value;
            break;
        }
        session.message(QObject::tr("Requires an integer between 3 and 1024."));
    }
    session.keepVariable(u"POLYSIDES", std::int16_t(sides));
    const Answer<OdGePoint3d> center =
        AskPoint(io, QObject::tr("Specify center of polygon or [Edge]:"), QStringLiteral("Edge"));
    if (center.isKeyword(0)) {
        ByEdge(session, sides);
        return;
    }
    if (!center.hasValue())
        return;
    const int option =
        AskKeyword(io, QObject::tr("Enter an option [Inscribed in circle/Circumscribed about circle] <I>:"),
                   QStringLiteral("Inscribed Circumscribed"), 0);
    const bool circumscribed = option == 1;
    OdStaticRxObject<DistancePreview> preview(
        &session.database(), center.value, [&](double radius, PreviewEntities& into) {
            if (radius > 0.0)
                into.add(
                    MakePolygon(center.value, sides, VertexRadius(sides, radius, circumscribed), LevelStart(sides)));
        });
    const Answer<double> radius = AskDistance(io, QObject::tr("Specify radius of circle:"), {}, &preview);
    if (radius.hasValue())
        session.addEntity(
            MakePolygon(center.value, sides, VertexRadius(sides, radius.value, circumscribed), LevelStart(sides))
                .get());
}

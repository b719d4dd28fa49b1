// CIRCLE: by centre and radius (or diameter), by two points of a diameter, by
// three points on it, or tangent to two lines, circles or arcs with a radius.
#include "modules/draw/MidPoint.h"
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"
#include "modules/draw/TangentObjects.h"

#include "platform/drawing/OdGeCircleConstruction.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbCircle.h"

#include <QObject>

#include <optional>

namespace Circles = OdGeCircleConstruction;

namespace {

// Serves the previews and AddCircle alike; the entity is in no drawing until addEntity appends it.
OdDbEntityPtr MakeCircle(const OdGePoint3d& center, double radius)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(center);
    circle->setRadius(radius);
    return OdDbEntityPtr(circle.get());
}

void AddCircle(const DraftingSession& session, const OdGePoint3d& center, double radius)
{
    // A radius of 0, below it or not a number adds nothing and leaves the kept radius as it was.
    // Two equal end points of a diameter end here.
    if (!(radius > 0.0))
        return;
    session.addEntity(MakeCircle(center, radius).get());
    // The next circle's radius is offered as this one's.
    session.keepVariable(u"CIRCLERAD", radius);
}

// The radius offered at the radius prompts: the last circle's, none before one.
std::optional<double> OfferedRadius(const DraftingSession& session)
{
    // Zero stands both for a variable that cannot be read and for no circle yet, so neither is
    // offered.
    const double radius = session.realVariable(u"CIRCLERAD", 0.0);
    return radius > 0.0 ? std::optional<double>(radius) : std::nullopt;
}

// "question <default>:" when there is a default, else "question:".
QString WithDefault(const QString& question, std::optional<double> fallback)
{
    // The question comes without its colon, which is put on here, after the default when there is
    // one.
    return fallback ? QStringLiteral("%1 <%2>:").arg(question, Shown(*fallback)) : question + QLatin1Char(':');
}

// Asks for the radius first; the keyword Diameter leads to a second prompt, and any other answer
// without a value ends the command. Both ways end in AddCircle with a radius, so it is a radius
// that is kept for the next run.
void ByCenter(const DraftingSession& session, const OdGePoint3d& center)
{
    OdDbUserIO& io = session.io();
    OdStaticRxObject<DistancePreview> radiusPreview(&session.database(), center,
                                                    [&](double radius, PreviewEntities& into) {
                                                        // With the cursor on the centre there is no circle
                                                        // to show.
                                                        if (radius > 0.0)
                                                            into.add(MakeCircle(center, radius));
                                                    });
    const std::optional<double> offered = OfferedRadius(session);
    const Answer<double> radius =
        AskDistance(io, WithDefault(QObject::tr("Specify radius of circle or [Diameter]"), offered),
                    QStringLiteral("Diameter"), &radiusPreview, offered);
    if (radius.hasValue()) {
        AddCircle(session, center, radius.value);
        return;
    }
    if (!radius.isKeyword(0))
        return;
    OdStaticRxObject<DistancePreview> diameterPreview(&session.database(), center,
                                                      [&](double diameter, PreviewEntities& into) {
                                                          if (diameter > 0.0)
                                                              into.add(MakeCircle(center, diameter / 2.0));
                                                      });
    // CIRCLERAD holds a radius, so the offer is doubled here and the answer halved below: a kept
    // 2.5 is offered as 5, and 5 adds a circle of radius 2.5.
    const std::optional<double> offeredDiameter = offered ? std::optional<double>(*offered * 2.0) : std::nullopt;
    const Answer<double> diameter =
        AskDistance(io, WithDefault(QObject::tr("Specify diameter of circle"), offeredDiameter), {}, &diameterPreview,
                    offeredDiameter);
    if (diameter.hasValue())
        AddCircle(session, center, diameter.value / 2.0);
}

void ByTwoPoints(const DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    const Answer<OdGePoint3d> first = AskPoint(io, QObject::tr("Specify first end point of circle's diameter:"));
    if (!first.hasValue())
        return;
    OdStaticRxObject<PointPreviewFrom> preview(&session.database(), first.value,
                                               [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                   // The points are the ends of a diameter: (0,0) and
                                                   // (6,8) are 10 apart, which makes the radius 5.
                                                   const double radius = first.value.distanceTo(cursor) / 2.0;
                                                   if (radius > 0.0)
                                                       into.add(MakeCircle(MidPoint(first.value, cursor), radius));
                                               });
    const Answer<OdGePoint3d> second =
        AskPoint(io, QObject::tr("Specify second end point of circle's diameter:"), {}, &preview);
    if (second.hasValue())
        AddCircle(session, MidPoint(first.value, second.value), first.value.distanceTo(second.value) / 2.0);
}

std::optional<Circles::Circle> CircleThroughThree(const OdGePoint3d& a, const OdGePoint3d& b, const OdGePoint3d& c)
{
    // The construction is flat, so the heights are dropped and the callers put the centre at the
    // first point's height.
    return Circles::throughThreePoints(OdGePoint2d(a.x, a.y), OdGePoint2d(b.x, b.y), OdGePoint2d(c.x, c.y));
}

void ByThreePoints(const DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    const Answer<OdGePoint3d> first = AskPoint(io, QObject::tr("Specify first point on circle:"));
    if (!first.hasValue())
        return;
    OdStaticRxObject<BasePointOnly> band(first.value);
    const Answer<OdGePoint3d> second = AskPoint(io, QObject::tr("Specify second point on circle:"), {}, &band);
    if (!second.hasValue())
        return;
    const double z = first.value.z;
    OdStaticRxObject<PointPreviewFrom> preview(
        &session.database(), second.value, [&](const OdGePoint3d& cursor, PreviewEntities& into) {
            if (const auto circle = CircleThroughThree(first.value, second.value, cursor))
                into.add(MakeCircle(OdGePoint3d(circle->center.x, circle->center.y, z), circle->radius));
        });
    // Points on one line bring the message and the third prompt again; the first two points stay,
    // and an answer without a point ends the command.
    for (;;) {
        const Answer<OdGePoint3d> third = AskPoint(io, QObject::tr("Specify third point on circle:"), {}, &preview);
        if (!third.hasValue())
            return;
        if (const auto circle = CircleThroughThree(first.value, second.value, third.value)) {
            AddCircle(session, OdGePoint3d(circle->center.x, circle->center.y, z), circle->radius);
            return;
        }
        session.message(QObject::tr("The three points lie on one line: no circle passes through them."));
    }
}

void ByTangentsAndRadius(const DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    // Object and pick of the same index belong together: the object says what to touch, the pick
    // whereabouts on it.
    std::optional<Circles::TangentObject> objects[2];
    OdGePoint3d picks[2];
    const QString prompts[2] = {QObject::tr("Specify point on object for first tangent of circle:"),
                                QObject::tr("Specify point on object for second tangent of circle:")};
    for (int i = 0; i < 2; ++i) {
        // Repeats the same prompt until something is found near the pick, so that both objects are
        // set when the loops are done. The aperture is worked out for each pick, and so follows a
        // zoom between two picks.
        while (!objects[i]) {
            const Answer<OdGePoint3d> pick = AskPoint(io, prompts[i]);
            if (!pick.hasValue())
                return;
            picks[i] = pick.value;
            objects[i] = TangentObjectNear(session.database(), pick.value, session.pickAperture());
            if (!objects[i])
                session.message(QObject::tr("No line, circle or arc to be tangent to."));
        }
    }
    const std::optional<double> offered = OfferedRadius(session);
    const Answer<double> radius =
        AskDistance(io, WithDefault(QObject::tr("Specify radius of circle"), offered), {}, nullptr, offered);
    if (!radius.hasValue())
        return;
    // Several circles of one radius can touch both objects, four of them for two crossing lines,
    // so the picks go along to choose among them.
    const auto circle = Circles::nearestTangentCircle(*objects[0], OdGePoint2d(picks[0].x, picks[0].y), *objects[1],
                                                      OdGePoint2d(picks[1].x, picks[1].y), radius.value);
    if (!circle) {
        session.message(QObject::tr("Circle does not exist."));
        return;
    }
    // The circle was found in x and y; the first pick gives the height.
    AddCircle(session, OdGePoint3d(circle->center.x, circle->center.y, picks[0].z), circle->radius);
}

} // namespace

void RunCircle(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    const Answer<OdGePoint3d> center =
        AskPoint(session.io(), QObject::tr("Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:"),
                 QStringLiteral("3P 2P Ttr"));
    // The numbers follow the order of the keyword list, 3P, 2P, Ttr, and change with it. An answer
    // that is neither a point nor a keyword ends the command with nothing drawn.
    if (center.hasValue())
        ByCenter(session, center.value);
    else if (center.isKeyword(0))
        ByThreePoints(session);
    else if (center.isKeyword(1))
        ByTwoPoints(session);
    else if (center.isKeyword(2))
        ByTangentsAndRadius(session);
}

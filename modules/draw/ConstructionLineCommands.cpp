// XLINE and RAY: construction lines endless both ways, and half-lines, from
// one point through each point given until Enter. XLINE also makes lines of
// one direction, bisectors of an angle and parallels of a line picked.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"
#include "modules/draw/LineObjects.h"

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"

#include <QObject>

#include <cmath>
#include <optional>

namespace {

// Kind is the entity class, OdDbXline or OdDbRay. The direction may have any length but zero,
// since it is made a unit vector here; callers rule out the zero vector first, as it has no
// direction.
template <class Kind>
OdDbEntityPtr Endless(const OdGePoint3d& base, const OdGeVector3d& direction)
{
    OdSmartPtr<Kind> line = Kind::createObject();
    line->setBasePoint(base);
    line->setUnitDir(direction.normal());
    return OdDbEntityPtr(line.get());
}

// Asks for through points from `base` until Enter, each making one line.
template <class Kind>
void ThroughPoints(const DraftingSession& session, const OdGePoint3d& base)
{
    // One base serves each round. A ray starts there, so the order from base to through point
    // matters; for a construction line the opposite direction would give the same line.
    for (;;) {
        OdStaticRxObject<PointPreviewFrom> preview(&session.database(), base,
                                                   [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                       if (!cursor.isEqualTo(base))
                                                           into.add(Endless<Kind>(base, cursor - base));
                                                   });
        const Answer<OdGePoint3d> through = AskPoint(session.io(), QObject::tr("Specify through point:"), {}, &preview);
        if (!through.hasValue())
            return;
        // The same test as in the preview: equal points would leave Endless a zero vector to
        // normalise. The prompt comes again instead of the command ending.
        if (through.value.isEqualTo(base)) {
            session.message(QObject::tr("The through point is the first point: no direction."));
            continue;
        }
        session.addEntity(Endless<Kind>(base, through.value - base).get());
    }
}

// Asks for points at which lines of one direction pass, until Enter.
void ParallelLines(const DraftingSession& session, const OdGeVector3d& direction)
{
    // The direction is settled by the caller and each point is a new base, so no point has to be
    // refused.
    for (;;) {
        OdStaticRxObject<PointPreview> preview(
            &session.database(),
            [&](const OdGePoint3d& cursor, PreviewEntities& into) { into.add(Endless<OdDbXline>(cursor, direction)); });
        const Answer<OdGePoint3d> through = AskPoint(session.io(), QObject::tr("Specify through point:"), {}, &preview);
        if (!through.hasValue())
            return;
        session.addEntity(Endless<OdDbXline>(through.value, direction).get());
    }
}

// The direction halving the angle at `vertex` from `start` to `end`; none
// when either arm has no length. Arms pointing opposite ways give the
// perpendicular: the line halving a straight angle.
std::optional<OdGeVector3d> Bisector(const OdGePoint3d& vertex, const OdGePoint3d& start, const OdGePoint3d& end)
{
    const OdGeVector3d a(start.x - vertex.x, start.y - vertex.y, 0.0);
    const OdGeVector3d b(end.x - vertex.x, end.y - vertex.y, 0.0);
    if (a.length() <= 0.0 || b.length() <= 0.0)
        return std::nullopt;
    // Arms of unit length weigh the same. With arms (10,0) and (0,1) the sum is (1,1), which is 45
    // degrees; added as they are they would give (10,1), about 6 degrees.
    const OdGeVector3d sum = a / a.length() + b / b.length();
    // Opposite unit arms cancel, but rounding may leave a trace, hence the small limit. Arm (1,0)
    // turned by a quarter gives (0,1).
    if (sum.length() <= 1e-12)
        return OdGeVector3d(-a.y, a.x, 0.0);
    return sum;
}

// Bisectors of angles at one vertex: a start point, then end points until Enter.
void Bisectors(const DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    const Answer<OdGePoint3d> vertex = AskPoint(io, QObject::tr("Specify angle vertex point:"));
    if (!vertex.hasValue())
        return;
    std::optional<OdGePoint3d> start;
    // Ends with a start that differs from the vertex, or leaves the command, so the start can be
    // used below without a test.
    while (!start) {
        OdStaticRxObject<BasePointOnly> arm(vertex.value);
        const Answer<OdGePoint3d> answer = AskPoint(io, QObject::tr("Specify angle start point:"), {}, &arm);
        if (!answer.hasValue())
            return;
        if (answer.value.isEqualTo(vertex.value))
            session.message(QObject::tr("The start point is the vertex: no angle."));
        else
            start = answer.value;
    }
    // Vertex and start stay for every round, so each end point adds the bisector of another angle
    // on the same first arm.
    for (;;) {
        OdStaticRxObject<PointPreviewFrom> preview(
            &session.database(), vertex.value, [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                if (const auto direction = Bisector(vertex.value, *start, cursor))
                    into.add(Endless<OdDbXline>(vertex.value, *direction));
            });
        const Answer<OdGePoint3d> end = AskPoint(io, QObject::tr("Specify angle end point:"), {}, &preview);
        if (!end.hasValue())
            return;
        if (const auto direction = Bisector(vertex.value, *start, end.value))
            session.addEntity(Endless<OdDbXline>(vertex.value, *direction).get());
        else
            session.message(QObject::tr("The end point is the vertex: no angle."));
    }
}

// OFFSET's distance is the one offered here too, so that both commands keep
// one habit; below zero it means through a point.
double OffsetDistance(const DraftingSession& session)
{
    try {
        const OdResBufPtr value = session.database().getSysVar(OdString(u"OFFSETDIST"));
        return value.isNull() ? 1.0 : value->getDouble();
    } catch (...) {
        return 1.0;
    }
}

void KeepOffsetDistance(const DraftingSession& session, double distance)
{
    // A refused value is no reason to stop: Parallels works with the distance it was given, not
    // with the variable.
    try {
        session.database().setSysVar(OdString(u"OFFSETDIST"), OdResBuf::newRb(OdResBuf::kRtDouble, distance).get());
    } catch (...) {
        // Kept for this command only.
    }
}

// Construction lines parallel to lines picked: at a distance on the side
// shown, or through a point, until Enter.
void Parallels(const DraftingSession& session)
{
    OdDbUserIO& io = session.io();
    const double kept = OffsetDistance(session);
    // A kept 0 counts as Through too, not just the negative mark. The flag picks the prompt and
    // the default together, so that what stands in the angle brackets is what Enter gives.
    const bool throughByDefault = !(kept > 0.0);
    const Answer<double> distance =
        AskDistance(io,
                    throughByDefault ? QObject::tr("Specify offset distance or [Through] <Through>:")
                                     : QObject::tr("Specify offset distance or [Through] <%1>:").arg(Shown(kept)),
                    QStringLiteral("Through"), nullptr, throughByDefault ? std::nullopt : std::optional<double>(kept));
    // Through chosen, or given as the default by Enter.
    const bool through = !distance.hasValue();
    // -1 marks Through for the next run, which then offers it. Kept before the first pick, so the
    // choice stays even when no line is drawn.
    KeepOffsetDistance(session, through ? -1.0 : distance.value);
    for (;;) {
        const Answer<OdGePoint3d> pick = AskPoint(io, QObject::tr("Select a line object:"));
        if (!pick.hasValue())
            return;
        const std::optional<LineObject> line = LineObjectNear(session.database(), pick.value, session.pickAperture());
        if (!line) {
            session.message(QObject::tr("No line, ray, construction line or straight polyline segment there."));
            continue;
        }
        // Across the line, towards the side the user shows.
        const OdGeVector3d across(-line->direction.y, line->direction.x, 0.0);
        OdStaticRxObject<PointPreview> preview(
            &session.database(), [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                // For a line along (1,0) across is (0,1): a cursor above it has a positive side
                // and the line is shown at plus the distance, below it at minus the distance. How
                // far away the cursor is does not matter. Across is as long as the line's
                // direction, so the offset relies on that being of unit length.
                const double side = (cursor - line->point).dotProduct(across);
                if (through)
                    into.add(Endless<OdDbXline>(cursor, line->direction));
                else if (side != 0.0)
                    into.add(Endless<OdDbXline>(line->point + across * (side > 0.0 ? distance.value : -distance.value),
                                                line->direction));
            });
        const Answer<OdGePoint3d> side = AskPoint(
            io, through ? QObject::tr("Specify through point:") : QObject::tr("Specify side to offset:"), {}, &preview);
        if (!side.hasValue())
            return;
        if (through) {
            session.addEntity(Endless<OdDbXline>(side.value, line->direction).get());
            continue;
        }
        const double along = (side.value - line->point).dotProduct(across);
        // Here 0 names no side. The loop then starts over from the choice of a line.
        if (along == 0.0) {
            session.message(QObject::tr("The point lies on the line: no side to offset to."));
            continue;
        }
        session.addEntity(
            Endless<OdDbXline>(line->point + across * (along > 0.0 ? distance.value : -distance.value), line->direction)
                .get());
    }
}

} // namespace

void RunXline(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbUserIO& io = session.io();
    // Each answer handled below ends the command when its branch is done; the loop only comes
    // round for an answer that is none of them.
    for (;;) {
        const Answer<OdGePoint3d> first = AskPoint(io, QObject::tr("Specify a point or [Hor/Ver/Ang/Bisect/Offset]:"),
                                                   QStringLiteral("Hor Ver Ang Bisect Offset"));
        if (first.isNothing())
            return;
        if (first.hasValue()) {
            ThroughPoints<OdDbXline>(session, first.value);
            return;
        }
        // Indices follow the keyword list: Hor 0, Ver 1, Ang 2, Bisect 3, Offset 4.
        if (first.isKeyword(0)) {
            ParallelLines(session, OdGeVector3d(1, 0, 0));
            return;
        }
        if (first.isKeyword(1)) {
            ParallelLines(session, OdGeVector3d(0, 1, 0));
            return;
        }
        if (first.isKeyword(2)) {
            const Answer<double> angle = AskAngle(io, QObject::tr("Enter angle of xline:"), {}, nullptr, 0.0);
            if (!angle.hasValue())
                return;
            // The angle is in radians, as cos and sin take it, and gives a unit direction: a
            // quarter turn gives (0,1) up to rounding.
            ParallelLines(session, OdGeVector3d(std::cos(angle.value), std::sin(angle.value), 0.0));
            return;
        }
        if (first.isKeyword(3)) {
            Bisectors(session);
            return;
        }
        if (first.isKeyword(4)) {
            Parallels(session);
            return;
        }
    }
}

void RunRay(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    const Answer<OdGePoint3d> start = AskPoint(session.io(), QObject::tr("Specify start point:"));
    // The start becomes the base of each ray, so one run makes a fan of rays from one point.
    if (start.hasValue())
        ThroughPoints<OdDbRay>(session, start.value);
}

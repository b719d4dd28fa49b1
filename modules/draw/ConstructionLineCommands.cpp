// XLINE and RAY: construction lines endless both ways, and half-lines, from
// one point through each point given until Enter.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"

#include <QObject>

#include <cmath>

namespace {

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
    for (;;) {
        OdStaticRxObject<PointPreviewFrom> preview(&session.database(), base,
                                                   [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                       if (!cursor.isEqualTo(base))
                                                           into.add(Endless<Kind>(base, cursor - base));
                                                   });
        const Answer<OdGePoint3d> through = AskPoint(session.io(), QObject::tr("Specify through point:"), {}, &preview);
        if (!through.hasValue())
            return;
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

} // namespace

void RunXline(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbUserIO& io = session.io();
    for (;;) {
        const Answer<OdGePoint3d> first =
            AskPoint(io, QObject::tr("Specify a point or [Hor/Ver/Ang]:"), QStringLiteral("Hor Ver Ang"));
        if (first.isNothing())
            return;
        if (first.hasValue()) {
            ThroughPoints<OdDbXline>(session, first.value);
            return;
        }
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
            ParallelLines(session, OdGeVector3d(std::cos(angle.value), std::sin(angle.value), 0.0));
            return;
        }
    }
}

void RunRay(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    const Answer<OdGePoint3d> start = AskPoint(session.io(), QObject::tr("Specify start point:"));
    if (start.hasValue())
        ThroughPoints<OdDbRay>(session, start.value);
}

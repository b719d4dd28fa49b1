// LINE: segments from point to point, each its own LINE as soon as its end is
// given, so that Esc keeps the finished ones; Undo takes the last one back,
// Close joins the last end to the first point.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbLine.h"

#include <QObject>

#include <vector>

namespace {

struct Segment
{
    OdDbObjectId id;
    OdGePoint3d start;
};

OdDbObjectId AddLine(const DraftingSession& session, const OdGePoint3d& from, const OdGePoint3d& to)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(from);
    line->setEndPoint(to);
    return session.addEntity(line.get());
}

void Erase(const OdDbObjectId& id)
{
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    if (!object.isNull())
        object->erase();
}

} // namespace

void RunLine(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbUserIO& io = session.io();
    const Answer<OdGePoint3d> first = AskPoint(io, QObject::tr("Specify first point:"));
    if (!first.hasValue())
        return;
    std::vector<Segment> segments;
    OdGePoint3d current = first.value;
    for (;;) {
        // The rubber band from the last point is the segment being drawn.
        OdStaticRxObject<BasePointOnly> band(current);
        const bool canClose = segments.size() >= 2;
        const Answer<OdGePoint3d> next =
            canClose
                ? AskPoint(io, QObject::tr("Specify next point or [Close/Undo]:"), QStringLiteral("Close Undo"), &band)
                : AskPoint(io, QObject::tr("Specify next point or [Undo]:"), QStringLiteral("Undo"), &band);
        if (next.isNothing())
            return;
        const int undoIndex = canClose ? 1 : 0;
        if (next.isKeyword(undoIndex)) {
            if (segments.empty()) {
                session.message(QObject::tr("All segments already undone."));
                continue;
            }
            Erase(segments.back().id);
            current = segments.back().start;
            segments.pop_back();
            continue;
        }
        if (canClose && next.isKeyword(0)) {
            AddLine(session, current, first.value);
            return;
        }
        if (!next.hasValue())
            continue;
        if (next.value.isEqualTo(current)) {
            session.message(QObject::tr("The next point is the last one: no segment."));
            continue;
        }
        segments.push_back({AddLine(session, current, next.value), current});
        current = next.value;
    }
}

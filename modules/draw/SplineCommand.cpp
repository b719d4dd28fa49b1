// SPLINE: a curve through the fit points given until Enter, filed with its
// fit points and the control points of the same curve.
#include "modules/common/DraftingSession.h"
#include "modules/draw/DrawingCommandBodies.h"
#include "modules/draw/DrawingPreview.h"
#include "modules/draw/DrawingRequests.h"

#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbSpline.h"

#include <QObject>

#include <vector>

namespace {

// Serves the preview and the final curve alike, so both come from the same fit. The result is null
// when the points are refused, and RunSpline tests for that before adding.
OdDbEntityPtr MakeSpline(const std::vector<OdGePoint3d>& fitPoints)
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    if (!spline->setFitData(fitPoints, 3))
        return OdDbEntityPtr();
    return OdDbEntityPtr(spline.get());
}

} // namespace

void RunSpline(OdEdCommandContext* context)
{
    const DraftingSession session(context);
    OdDbUserIO& io = session.io();
    const Answer<OdGePoint3d> first = AskPoint(io, QObject::tr("Specify first point:"));
    if (!first.hasValue())
        return;
    std::vector<OdGePoint3d> points{first.value};
    // The curve is made once its points are all given: Esc leaves nothing.
    for (;;) {
        // Made anew in each pass, because its base point is the last point given, and that moves
        // with every point and every undo.
        OdStaticRxObject<PointPreviewFrom> preview(&session.database(), points.back(),
                                                   [&](const OdGePoint3d& cursor, PreviewEntities& into) {
                                                       // A cursor still on the last point would put the
                                                       // same fit point in twice, so nothing is drawn.
                                                       if (cursor.isEqualTo(points.back()))
                                                           return;
                                                       // A copy, so that the cursor's trial point never
                                                       // gets into the real list.
                                                       std::vector<OdGePoint3d> shown = points;
                                                       shown.push_back(cursor);
                                                       into.add(MakeSpline(shown));
                                                   });
        // Closing takes three points. The flag also decides the keyword numbers: Undo is 1 when
        // Close is offered before it and 0 when it stands alone.
        const bool canClose = points.size() >= 3;
        const Answer<OdGePoint3d> next =
            canClose ? AskPoint(io, QObject::tr("Specify next point or [Close/Undo]:"), QStringLiteral("Close Undo"),
                                &preview)
                     : AskPoint(io, QObject::tr("Specify next point or [Undo]:"), QStringLiteral("Undo"), &preview);
        if (next.isNothing())
            break;
        if (next.isKeyword(canClose ? 1 : 0)) {
            // The first point cannot be undone, so the list is never empty and points.back() stays
            // valid for the preview and for the comparison below.
            if (points.size() > 1)
                points.pop_back();
            else
                session.message(QObject::tr("All points already undone."));
            continue;
        }
        if (canClose && next.isKeyword(0)) {
            // Back to the first point: the curve closes on itself.
            points.push_back(points.front());
            break;
        }
        if (!next.hasValue())
            continue;
        // Compared with the last point only; coming back to an earlier point is allowed.
        if (next.value.isEqualTo(points.back())) {
            session.message(QObject::tr("The point is the last one already."));
            continue;
        }
        points.push_back(next.value);
    }
    // Ending after a single point adds nothing and gives no message.
    if (points.size() >= 2) {
        const OdDbEntityPtr spline = MakeSpline(points);
        if (!spline.isNull())
            session.addEntity(spline.get());
    }
}

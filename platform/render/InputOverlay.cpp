#include "platform/render/InputOverlay.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrTracker.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/DrawingPainter.h"
#include "platform/render/SnapMarker.h"
#include "platform/render/ViewVariable.h"

#include <QPainter>
#include <QPen>

#include <cmath>
#include <vector>

Q_LOGGING_CATEGORY(lcInputOverlay, "orvel.render.overlay", QtWarningMsg)

namespace {

// Tracking lines and points stand apart from the snap markers' amber.
const QColor kTrackingColour(90, 230, 120);

void DrawTemporaryVectors(CZrInputPointManagerImpl& manager, QPainter& painter)
{
    CZrView* view = manager.GetActiveView();
    for (const CZrInputPointManagerImpl::GrVecsVector& vector : manager.GetGrVecsVectors()) {
        // A highlighted vector is dashed, as highlighted geometry is.
        QPen pen(DrawingPainter::IndexColor(vector.colour), 1.5);
        if (vector.highlight)
            pen.setStyle(Qt::DashLine);
        painter.setPen(pen);
        painter.drawLine(view->WorldToScreen(vector.from), view->WorldToScreen(vector.to));
    }
}

void DrawDragBand(CZrInputPointManagerImpl& manager, QPainter& painter)
{
    const int mode = manager.GetDragMode();
    if (mode < 1)
        return;
    CZrView* view = manager.GetActiveView();
    const QPointF first = view->WorldToScreen(manager.GetDragPoint(0));
    const QPointF cursor = view->WorldToScreen(view->GetCursor());
    painter.setPen(QPen(Qt::white, 1, Qt::DashLine));
    if (mode == 1)
        painter.drawLine(first, cursor);
    else if (mode == 2)
        painter.drawRect(QRectF(first, cursor).normalized());
    else
        painter.drawLine(first, view->WorldToScreen(manager.GetDragPoint(1)));
}

// While a point request runs its snaps: the aperture box around the cursor
// (APBOX), inside which the snaps are looked for, and the marker of the snap
// a pick would take now (DYNASNAP bit 1, DYNASNAPSIZE).
void DrawRunningSnap(CZrInputPointManagerImpl& manager, QPainter& painter)
{
    const int osmode = manager.GetCurrentOSMODE();
    if (!manager.IsPending() || !manager.IsOsnapCalculationEnabled() || osmode == 0 ||
        (osmode & CZrUtils::kOsnapSuppressBit))
        return;
    CZrDocument* document = manager.GetManagerDocument();
    const OdDbDatabase* database = document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (ViewVariable(database, u"APBOX", 1) != 0) {
        const QPointF cursor = manager.GetHitTestInfo().GetScreenPoint();
        const int half = manager.GetAperture();
        painter.setPen(QPen(QColor(255, 255, 255), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(cursor.x() - half, cursor.y() - half, 2.0 * half, 2.0 * half));
    }
    const CZrOsnapPoint* snap = manager.GetOsnapPoint(false);
    if (!snap || !(ViewVariable(database, u"DYNASNAP", 63) & 1))
        return;
    const int size = ViewVariable(database, u"DYNASNAPSIZE", 10) * 3 / 2;
    DrawSnapMarker(painter, manager.GetActiveView()->WorldToScreen(snap->GetPoint()), snap->GetMode(), size);
    qCDebug(lcInputOverlay, "snap marker: mode %d", snap->GetMode());
}

// While a request waits: the points acquired for tracking that are to be
// shown, as small crosses, and the tracking point the cursor found, as a
// cross on its dotted tracking lines. A line runs across the whole view, or
// with TRACKPATH bit 2 only from where it starts to the tracking point.
void DrawRunningTracking(CZrInputPointManagerImpl& manager, QPainter& painter)
{
    if (!manager.IsPending())
        return;
    CZrDocument* document = manager.GetManagerDocument();
    const OdDbDatabase* database = document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
    CZrView* view = manager.GetActiveView();
    const double size = ViewVariable(database, u"DYNASNAPSIZE", 10) / 2.0;
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kTrackingColour, 1));
    const std::vector<CZrOsnapPointImpl>& acquired = manager.GetOtrackBasePoints();
    for (std::size_t i = 0; i < acquired.size(); ++i) {
        if (!manager.IsOtrackBasePointShown(i))
            continue;
        const QPointF at = view->WorldToScreen(acquired[i].GetPoint());
        painter.drawLine(at - QPointF(size, 0), at + QPointF(size, 0));
        painter.drawLine(at - QPointF(0, size), at + QPointF(0, size));
    }
    const CZrOsnapPointImpl* tracked = manager.GetShownOtrackPoint();
    if (!tracked)
        return;
    const QPointF at = view->WorldToScreen(tracked->GetPoint());
    const bool toPointOnly = (ViewVariable(database, u"TRACKPATH", 0) & 2) != 0;
    QPen dotted(kTrackingColour, 1, Qt::DotLine);
    painter.setPen(dotted);
    for (const CZrOtrackCurve& curve : manager.GetShownOtrackCurves()) {
        const QPointF from = view->WorldToScreen(curve.from);
        if (toPointOnly) {
            painter.drawLine(from, at);
            continue;
        }
        // Far enough both ways to cross any view.
        const QPointF step = view->WorldToScreen(curve.from + curve.direction) - from;
        const double length = std::hypot(step.x(), step.y());
        if (length == 0.0)
            continue;
        const QPointF far = step * (1e5 / length);
        painter.drawLine(at - far, at + far);
    }
    painter.setPen(QPen(kTrackingColour, 2));
    painter.drawLine(at + QPointF(-size, -size), at + QPointF(size, size));
    painter.drawLine(at + QPointF(-size, size), at + QPointF(size, -size));
}

} // namespace

void DrawInputOverlay(CZrInputPointManagerImpl& manager, QPainter& painter)
{
    painter.save();
    DrawTemporaryVectors(manager, painter);
    DrawDragBand(manager, painter);
    painter.restore();
    qCDebug(lcInputOverlay, "overlay: %d temporary vectors", int(manager.GetGrVecsVectors().size()));
    // A tracker may remove trackers while it draws.
    const std::list<CZrTracker*>& trackers = manager.GetTrackers();
    std::vector<CZrTracker*> snapshot(trackers.begin(), trackers.end());
    // The main tracker draws geometry dragged into the view.
    if (CZrTracker* main = manager.GetMainTracker())
        snapshot.push_back(main);
    for (CZrTracker* tracker : snapshot) {
        painter.save();
        tracker->DrawTracker(&painter);
        painter.restore();
        painter.save();
        tracker->DrawDDTracker(&painter);
        painter.restore();
    }
    painter.save();
    DrawRunningTracking(manager, painter);
    painter.restore();
    painter.save();
    DrawRunningSnap(manager, painter);
    painter.restore();
}

/*
 * Draws the temporary graphics that follow the cursor during a prompt: caller previews, rubber
 * lines and frames, and cursor shapes. Update() stores the latest point in drawing coordinates,
 * and DrawTracker() later converts it to pixels through a TrackerCanvas made for that one call. An
 * unusable canvas ends the drawing early. CZrUserIOTracker also passes the point to its caller,
 * which then supplies the entities to draw. CZrShiftTracker draws nothing and reads modifier keys
 * from events instead.
 */
#include "platform/commandsbase/CZrUserIOTrackers.h"

#include <QInputEvent>

#include "platform/commandsbase/TrackerCanvas.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdEdRequestTrackers.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/kernel/CZrEdInputTracker.h"
#include "platform/render/DrawingPainter.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

CZrUserIOTracker::CZrUserIOTracker(CZrEdInputTracker* caller, CZrTrackerName name) : CZrTracker(name), m_caller(caller)
{}

namespace {

// The caller's entities of one frame; the caller holds them while they are drawn.
class PreviewEntities : public OdEdPreviewView
{
public:
    void add(const OdRxObject* drawable) override
    {
        // Null and anything that is not an entity fail the cast and are left out of the preview.
        if (const auto* entity = dynamic_cast<const OdDbEntity*>(drawable))
            m_entities.push_back(entity);
    }
    const std::vector<const OdDbEntity*>& Entities() const { return m_entities; }

private:
    std::vector<const OdDbEntity*> m_entities;
};

} // namespace

void CZrUserIOTracker::DrawTracker(QPainter* painter)
{
    const TrackerCanvas canvas(painter);
    if (!canvas || !m_caller)
        return;
    OdStaticRxObject<PreviewEntities> preview;
    // The caller fills the list anew for each frame, so the preview reflects the last point given
    // to SetPointValue().
    m_caller->AddDrawables(preview);
    if (preview.Entities().empty())
        return;
    const QRectF bounds = canvas.Bounds();
    DrawingPainter drawing(
        canvas.Painter(), canvas.Database(), [&canvas](const OdGePoint3d& point) { return canvas.ToScreen(point); },
        canvas.PixelsPerUnit(), bounds);
    for (const OdDbEntity* entity : preview.Entities())
        drawing.DrawEntity(entity, OdGeMatrix3d(), QColor());
}

void CZrUserIOTracker::Update(const OdGePoint3d& point)
{
    m_cursor = point;
    m_hasCursor = true;
    // Without a caller the tracker still records the cursor, which line trackers need for their
    // own drawing.
    if (m_caller)
        m_caller->SetPointValue(point);
}

void CZrUserIOTracker::DrawTrackIcon(QPainter* painter, const QPointF& at, int kind, int size)
{
    if (!painter)
        return;
    const double half = size / 2.0;
    const QRectF box(at.x() - half, at.y() - half, size, size);
    // Saving and restoring keeps the marker's pen from affecting whatever is drawn next with the
    // same painter.
    painter->save();
    painter->setPen(QPen(QColor(255, 200, 0), 2));
    if (kind == 5 || kind == 7) {
        painter->drawLine(box.topLeft(), box.bottomRight());
        painter->drawLine(box.topRight(), box.bottomLeft());
    }
    // Kind 7 passes both tests and gets cross and square; kind 5 gets the cross alone.
    if (kind != 5)
        painter->drawRect(box);
    painter->restore();
}

CZrUserIOLineTracker::CZrUserIOLineTracker(CZrEdInputTracker* caller, const OdGePoint3d& base, bool dashed, bool flag)
    : CZrUserIOTracker(caller, u"CZrUserIOLineTracker"), m_base(base), m_dashed(dashed), m_flag(flag)
{}

void CZrUserIOLineTracker::DrawTracker(QPainter* painter)
{
    // The caller's preview is drawn first, so the rubber line lies on top of it. The line itself
    // waits for a cursor, since GetCursor() holds no real position before the first Update().
    CZrUserIOTracker::DrawTracker(painter);
    const TrackerCanvas canvas(painter);
    if (!canvas || !HasCursor())
        return;
    canvas.Painter().setPen(QPen(canvas.Ink(), 1, m_dashed ? Qt::DashLine : Qt::SolidLine));
    canvas.Painter().drawLine(canvas.ToScreen(m_base), canvas.ToScreen(GetCursor()));
}

namespace {

// The selection colours: a window's blue, a crossing's green.
const QColor kWindowColour(40, 120, 255);
const QColor kCrossingColour(40, 200, 90);

} // namespace

void CZrFrameTracker::DrawTracker(QPainter* painter)
{
    const TrackerCanvas canvas(painter);
    if (!canvas || m_corners.empty())
        return;
    QPolygonF figure;
    for (const OdGePoint3d& corner : m_corners)
        figure << canvas.ToScreen(corner);
    const QPointF cursor = canvas.ToScreen(m_cursor);
    // Mode 0 uses just the first corner and builds the rectangle in screen space, so its sides
    // stay parallel to the view. From (10,10) to a cursor at (50,30) it gives (10,10), (50,10),
    // (50,30), (10,30).
    if (m_frameMode == 0) {
        const QPointF first = figure.front();
        figure = QPolygonF({first, QPointF(cursor.x(), first.y()), cursor, QPointF(first.x(), cursor.y())});
    } else {
        figure << cursor;
    }
    // A box from one point is a window while the cursor is right of where it
    // started and a crossing to its left.
    int colour = m_colourMode;
    // Direction is judged in pixels, not drawing coordinates, and a cursor straight above or below
    // the start counts as a window.
    if (colour == 0)
        colour = cursor.x() >= figure.front().x() ? 1 : 2;
    QPainter& p = canvas.Painter();
    p.setRenderHint(QPainter::Antialiasing, false);
    // An open line encloses nothing, so mode 2 is never filled, and neither are the negative
    // colour modes.
    if ((colour == 1 || colour == 2) && m_frameMode != 2 && canvas.Variable(u"SELECTIONAREA", 1) != 0) {
        QColor area = colour == 1 ? kWindowColour : kCrossingColour;
        // Turns a percentage into an alpha of 0 to 255: the default 25 gives 63, and a setting of
        // 150 is first cut to 100 and gives 255.
        area.setAlpha(qBound(0, canvas.Variable(u"SELECTIONAREAOPACITY", 25), 100) * 255 / 100);
        p.setPen(Qt::NoPen);
        p.setBrush(area);
        p.drawPolygon(figure);
    }
    const bool dashed = colour == 2 || colour == -1;
    const QColor outline = colour == 1 ? kWindowColour : colour == 2 ? kCrossingColour : canvas.Ink();
    p.setPen(QPen(outline, 1, dashed ? Qt::DashLine : Qt::SolidLine));
    // Clears the fill brush, or the outline pass would paint the area a second time and make it
    // darker.
    p.setBrush(Qt::NoBrush);
    if (m_frameMode == 2)
        p.drawPolyline(figure);
    else
        p.drawPolygon(figure);
}

void CZrCursorShapeTracker::DrawTracker(QPainter* painter)
{
    const TrackerCanvas canvas(painter);
    if (!canvas || !m_cursor)
        return;
    // With smoothing off, the thin horizontal and vertical lines stay sharp.
    canvas.Painter().setRenderHint(QPainter::Antialiasing, false);
    DrawShape(canvas, canvas.ToScreen(*m_cursor));
}

void CZrPickboxCursor::DrawShape(const TrackerCanvas& canvas, const QPointF& at) const
{
    // PICKBOX is half the side: the default 3 draws a square 6 pixels wide, centred on the cursor.
    const double half = canvas.Variable(u"PICKBOX", 3);
    canvas.Painter().setPen(QPen(canvas.Ink(), 1));
    canvas.Painter().setBrush(Qt::NoBrush);
    canvas.Painter().drawRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half));
}

void CZrBigCrossCursor::DrawShape(const TrackerCanvas& canvas, const QPointF& at) const
{
    const QRectF bounds = canvas.Bounds();
    QColor ink = canvas.Ink();
    // Partly transparent, so the drawing under the long lines can still be seen.
    ink.setAlpha(160);
    canvas.Painter().setPen(QPen(ink, 1));
    canvas.Painter().drawLine(QPointF(bounds.left(), at.y()), QPointF(bounds.right(), at.y()));
    canvas.Painter().drawLine(QPointF(at.x(), bounds.top()), QPointF(at.x(), bounds.bottom()));
}

// The cursor starts on the first corner, so the box has no size until Update() moves it.
CZrFrameTracker::CZrFrameTracker(const OdGePoint3d& first)
    : CZrTracker(u"CZrFrameTracker"), m_frameMode(0), m_colourMode(0), m_corners{first}, m_cursor(first)
{}

bool CZrShiftTracker::DoAction(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        // The five event types above all derive from QInputEvent, which makes this cast valid; add
        // a type only if it does too. Other events leave m_held as it was.
        m_held = static_cast<QInputEvent*>(event)->modifiers() & Qt::ShiftModifier;
        break;
    default:
        break;
    }
    return false;
}

// Starting the cursor at the last corner keeps a polygon or fence from reaching to an unrelated
// point before the first Update(). With no corners a default point is stored, and DrawTracker()
// draws nothing.
CZrFrameTracker::CZrFrameTracker(int frameMode, int colourMode, const std::vector<OdGePoint3d>& corners)
    : CZrTracker(u"CZrFrameTracker"), m_frameMode(frameMode), m_colourMode(colourMode), m_corners(corners),
      m_cursor(corners.empty() ? OdGePoint3d() : corners.back())
{}

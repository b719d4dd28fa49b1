#include "platform/commandsbase/CZrUserIOTrackers.h"

#include <QInputEvent>

#include "platform/kernel/CZrEdInputTracker.h"

#include <QPainter>
#include <QPen>

CZrUserIOTracker::CZrUserIOTracker(CZrEdInputTracker* caller, CZrTrackerName name)
  : CZrTracker(name), m_caller(caller)
{
}

void CZrUserIOTracker::Update(const OdGePoint3d& point)
{
  m_cursor = point;
  if (m_caller)
    m_caller->SetPointValue(point);
}

void CZrUserIOTracker::DrawTrackIcon(QPainter* painter, const QPointF& at, int kind, int size)
{
  if (!painter)
    return;
  const double half = size / 2.0;
  const QRectF box(at.x() - half, at.y() - half, size, size);
  painter->save();
  painter->setPen(QPen(QColor(255, 200, 0), 2));
  if (kind == 5 || kind == 7) {
    painter->drawLine(box.topLeft(), box.bottomRight());
    painter->drawLine(box.topRight(), box.bottomLeft());
  }
  if (kind != 5)
    painter->drawRect(box);
  painter->restore();
}

CZrUserIOLineTracker::CZrUserIOLineTracker(CZrEdInputTracker* caller, const OdGePoint3d& base, bool dashed, bool flag)
  : CZrUserIOTracker(caller, u"CZrUserIOLineTracker"), m_base(base), m_dashed(dashed), m_flag(flag)
{
}

void CZrUserIOLineTracker::DrawTracker(QPainter*)
{
  // The views draw the line from GetBase() to GetCursor() when they paint.
}

CZrFrameTracker::CZrFrameTracker(const OdGePoint3d& first)
  : CZrTracker(u"CZrFrameTracker"), m_frameMode(0), m_colourMode(0), m_corners{first}
{
}

bool CZrShiftTracker::DoAction(QEvent* event)
{
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseMove:
    m_held = static_cast<QInputEvent*>(event)->modifiers() & Qt::ShiftModifier;
    break;
  default:
    break;
  }
  return false;
}

CZrFrameTracker::CZrFrameTracker(int frameMode, int colourMode, const std::vector<OdGePoint3d>& corners)
  : CZrTracker(u"CZrFrameTracker"), m_frameMode(frameMode), m_colourMode(colourMode), m_corners(corners)
{
}

// The input point manager's long press (the continuous event while a button
// stays down) and geometry dragged over the view.
#include "platform/render/CZrInputPointManagerImpl.h"

#include "platform/kernel/CZrTracker.h"
#include "platform/render/CZrOverallWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTimer>

#include <vector>

void CZrInputPointManagerImpl::StartContinuousEventTimer()
{
    if (!m_continuousTimer) {
        m_continuousTimer = new QTimer(this);
        connect(m_continuousTimer, &QTimer::timeout, this, [this] { RaiseContinuousEvent(); });
    }
    // The first event comes after the platform's press-and-hold time, the
    // next ones as often again while the button stays down.
    const int interval = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                             ? QGuiApplication::styleHints()->mousePressAndHoldInterval()
                             : 800;
    m_continuousTimer->start(interval > 0 ? interval : 800);
}

void CZrInputPointManagerImpl::StopContinuousEventTimer()
{
    if (m_continuousTimer)
        m_continuousTimer->stop();
}

bool CZrInputPointManagerImpl::IsContinuousEventTimerActive() const
{
    return m_continuousTimer && m_continuousTimer->isActive();
}

void CZrInputPointManagerImpl::RaiseContinuousEvent()
{
    // A request that began waiting takes the button for itself.
    if (IsPending() || !(m_hitTest.IsHeld(Qt::LeftButton) || m_hitTest.IsHeld(Qt::RightButton))) {
        StopContinuousEventTimer();
        return;
    }
    QEvent event(static_cast<QEvent::Type>(CZrHitTestInfoImpl::ContinuousEventType()));
    UpdateTrackers(&event);
}

void CZrInputPointManagerImpl::UpdateDrag(const QPointF& position, DragGeometry::Source data)
{
    m_hitTest.SetDragData(std::move(data));
    m_hitTest.SetScreenPoint(position);
    const OdGePoint3d cursor = m_view.ScreenToWorld(position);
    m_hitTest.SetCursorPoint(cursor);
    m_hitTest.SetFinalPoint(cursor);
    m_view.Update(cursor);
    m_primary = cursor;
    std::vector<CZrTracker*> trackers(m_trackers.begin(), m_trackers.end());
    for (CZrTracker* tracker : trackers)
        tracker->Update(cursor);
    if (m_mainTracker)
        m_mainTracker->Update(cursor);
    if (CZrOverallWindow* window = m_view.GetWindow())
        window->update();
}

void CZrInputPointManagerImpl::EndDrag()
{
    if (!m_hitTest.HasDragData())
        return;
    m_hitTest.ResetDragData();
    if (CZrOverallWindow* window = m_view.GetWindow())
        window->update();
}

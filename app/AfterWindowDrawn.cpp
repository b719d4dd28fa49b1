/*
 * Holds a piece of work back until the window has painted, using an event filter, a queued check
 * and a single-shot timer. The constructor queues the check; once that finds the window exposed it
 * arms the wait, and the next paint event or the timer leads to Run.
 */
#include "app/AfterWindowDrawn.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

AfterWindowDrawn::AfterWindowDrawn(QWidget& window, std::function<void()> work)
    : QObject(&window), m_window(&window), m_work(std::move(work))
{
    m_longestWait.setSingleShot(true);
    m_longestWait.setInterval(kLongestWaitForPaintMs);
    connect(&m_longestWait, &QTimer::timeout, this, [this] { Run(); });
    // Widgets are painted on an update request to the window's widget, or
    // while the window handles an expose.
    window.installEventFilter(this);
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(this);
    CheckWhenQueuedEventsRan();
}

bool AfterWindowDrawn::eventFilter(QObject* watched, QEvent* event)
{
    // Seen before the window handles it: the work follows the paint.
    const bool onHandle = watched->isWindowType();
    // An expose that comes before the wait is armed only queues another check, which serves a
    // window not yet exposed when the first one ran.
    if ((event->type() == QEvent::UpdateRequest && !onHandle) || (event->type() == QEvent::Expose && onHandle)) {
        if (m_waitingForPaint)
            QMetaObject::invokeMethod(
                this, [this] { Run(); }, Qt::QueuedConnection);
        else if (event->type() == QEvent::Expose)
            CheckWhenQueuedEventsRan();
    }
    return false;
}

bool AfterWindowDrawn::WindowDrawnOrHidden() const
{
    if (!m_window || !m_window->isVisible() || m_window->isMinimized())
        return true;
    const QWindow* handle = m_window->windowHandle();
    return !handle || handle->isExposed();
}

void AfterWindowDrawn::CheckWhenQueuedEventsRan()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Repeated exposes can queue several checks; the flag lets only the first successful
            // one arm the wait.
            if (!m_work || m_waitingForPaint || !WindowDrawnOrHidden())
                return;
            const bool hidden = !m_window || !m_window->isVisible() || m_window->isMinimized();
            if (hidden || !m_window->windowHandle()) {
                Run();
                return;
            }
            m_waitingForPaint = true;
            m_longestWait.start();
        },
        Qt::QueuedConnection);
}

void AfterWindowDrawn::Run()
{
    if (!m_work)
        return;
    m_longestWait.stop();
    if (m_window)
        m_window->removeEventFilter(this);
    if (QWindow* handle = m_window ? m_window->windowHandle() : nullptr)
        handle->removeEventFilter(this);
    // The member is emptied before the call, so work that re-enters the event loop cannot be
    // started twice.
    std::exchange(m_work, nullptr)();
}

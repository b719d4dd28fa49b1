#include "app/AfterWindowDrawn.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

AfterWindowDrawn::AfterWindowDrawn(QWidget& window, std::function<void()> work)
    : QObject(&window), m_window(&window), m_work(std::move(work))
{
    if (QWindow* handle = window.windowHandle())
        handle->installEventFilter(this);
    RunWhenDrawn();
}

bool AfterWindowDrawn::eventFilter(QObject*, QEvent* event)
{
    // Seen before the window handles it: the check follows the paint.
    if (event->type() == QEvent::Expose)
        RunWhenDrawn();
    return false;
}

bool AfterWindowDrawn::WindowDrawnOrHidden() const
{
    if (!m_window || !m_window->isVisible() || m_window->isMinimized())
        return true;
    const QWindow* handle = m_window->windowHandle();
    return !handle || handle->isExposed();
}

void AfterWindowDrawn::RunWhenDrawn()
{
    QTimer::singleShot(0, this, [this] {
        if (!m_work || !WindowDrawnOrHidden())
            return;
        if (QWindow* handle = m_window ? m_window->windowHandle() : nullptr)
            handle->removeEventFilter(this);
        std::exchange(m_work, nullptr)();
    });
}

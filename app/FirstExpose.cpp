#include "app/FirstExpose.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QExposeEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

constexpr int kExposeTimeoutMs = 1000;

class ExposeWatch : public QObject
{
public:
    // Watched from the application, ahead of a FirstPaintHold made earlier,
    // which keeps the expose from the window.
    ExposeWatch(QWindow& window, QEventLoop& loop) : m_window(window), m_loop(loop)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~ExposeWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window counts as exposed before its expose event is delivered.
        if (watched == &m_window && event->type() == QEvent::Expose && m_window.isExposed())
            m_loop.quit();
        return false;
    }

private:
    QWindow& m_window;
    QEventLoop& m_loop;
};

} // namespace

void WaitForFirstExpose(QWidget& window)
{
    if (!window.windowHandle())
        window.createWinId();
    QWindow* handle = window.windowHandle();
    if (!handle || handle->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(*handle, loop);
    QTimer::singleShot(kExposeTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

FirstPaintHold::FirstPaintHold(QWidget& window, std::function<void()> released, int longestHoldMs)
    : m_window(&window), m_released(std::move(released))
{
    // Watched from the application: the window's handle is made by the show,
    // which on some platforms exposes it before returning.
    QCoreApplication::instance()->installEventFilter(this);
    m_longest.setSingleShot(true);
    m_longest.setInterval(longestHoldMs);
    connect(&m_longest, &QTimer::timeout, this, [this] { Release(); });
    m_longest.start();
}

FirstPaintHold::~FirstPaintHold()
{
    if (m_held)
        QCoreApplication::instance()->removeEventFilter(this);
}

bool FirstPaintHold::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_held || !m_window)
        return false;
    if (event->type() == QEvent::Expose && watched->isWindowType() && watched == m_window->windowHandle()) {
        // An expose that hides the window goes through: the window then owes
        // no paint.
        if (!static_cast<QWindow*>(watched)->isExposed()) {
            m_exposeHeld = false;
            return false;
        }
        m_exposeHeld = true;
        return true;
    }
    if (event->type() == QEvent::Show && watched->isWidgetType() && watched != m_window) {
        // A modal window over the held one (a question or a failure from the
        // open) shows the window behind it.
        const auto* shown = static_cast<QWidget*>(watched);
        if (shown->isWindow() && shown->isModal())
            QMetaObject::invokeMethod(
                this, [this] { Release(); }, Qt::QueuedConnection);
    }
    return false;
}

void FirstPaintHold::Release()
{
    if (!std::exchange(m_held, false))
        return;
    m_longest.stop();
    QCoreApplication::instance()->removeEventFilter(this);
    QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
    if (std::exchange(m_exposeHeld, false) && handle && handle->isExposed()) {
        QExposeEvent expose(QRegion(QRect(QPoint(), handle->size())));
        QCoreApplication::sendEvent(handle, &expose);
    }
    if (m_released)
        std::exchange(m_released, nullptr)();
}

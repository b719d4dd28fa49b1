/*
 * Holds the caller in a nested event loop that ends on the window's expose event, or after 1000 ms
 * from a single-shot timer.
 */
#include "app/FirstExpose.h"

#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

constexpr int kExposeTimeoutMs = 1000;

class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow& window, QEventLoop& loop) : m_window(window), m_loop(loop) { window.installEventFilter(this); }
    ~ExposeWatch() override { m_window.removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window counts as exposed before its expose event is delivered.
        if (watched == &m_window && event->type() == QEvent::Expose && m_window.isExposed())
            m_loop.quit();
        // Only watches: false lets the window handle the event itself.
        return false;
    }

private:
    QWindow& m_window;
    QEventLoop& m_loop;
};

} // namespace

void WaitForFirstExpose(QWidget& window)
{
    // The handle to watch exists only once the native window does.
    if (!window.windowHandle())
        window.createWinId();
    QWindow* handle = window.windowHandle();
    if (!handle || handle->isExposed())
        return;
    QEventLoop loop;
    ExposeWatch watch(*handle, loop);
    // With the loop as its context, the timer cannot fire after the loop is gone.
    QTimer::singleShot(kExposeTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
}

#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

// Runs start-up work that the first picture does not need once the main
// window has been drawn, or at once when there is nothing to draw (the window
// hidden or minimised). The work runs once, from the event loop: once the
// window has been exposed and the events already waiting when the work was
// handed over have run (the start-up drawing's open), at the window's next
// paint, which shows what those events made; or, when no paint follows, a
// short while later.
class AfterWindowDrawn : public QObject
{
public:
    // The longest the work waits for the paint that follows the waiting events.
    static constexpr int kLongestWaitForPaintMs = 500;

    AfterWindowDrawn(QWidget& window, std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WindowDrawnOrHidden() const;
    // From the event loop, behind the events waiting there: runs the work at
    // once when there is nothing to draw, else waits for the next paint.
    void CheckWhenQueuedEventsRan();
    void Run();

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
    // Set once the waiting events have run and the window is drawn.
    bool m_waitingForPaint = false;
    QTimer m_longestWait;
};

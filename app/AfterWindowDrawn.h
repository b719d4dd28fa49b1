#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

// Runs start-up work that the first picture does not need once the main
// window has been drawn: after the event that exposes the window (the window
// is painted while that event is handled), or at once when there is nothing to
// draw (the window hidden or minimised). The work runs once, from the event
// loop.
class AfterWindowDrawn : public QObject
{
public:
    AfterWindowDrawn(QWidget& window, std::function<void()> work);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool WindowDrawnOrHidden() const;
    // Runs the work, from the event loop, if the window is drawn or hidden.
    void RunWhenDrawn();

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
};

#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QEvent;
class QWindow;

// Holds the pointer's first entry into a window until Release(). Once the
// toolkit knows the pointer is over a window, every widget shown in it makes
// the toolkit ask the display server where the pointer is (a round trip) to
// send enter and leave events; the start-up drawing's layout shows each tool
// bar and dock, and many of their buttons, one at a time. Held, the entry
// reaches the widgets once, with the position it came with, when the start is
// drawn. Any other pointer event lets the held entry go first, in its order;
// a leave before then drops both, as if the pointer had never come in.
class HeldPointerEnter : public QObject
{
public:
    // Watches `window` (the main window's handle) and lives as its child.
    explicit HeldPointerEnter(QWindow& window);
    ~HeldPointerEnter() override;

    // Delivers the held entry, if any, and stops holding.
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> m_window;
    std::unique_ptr<QEvent> m_held;
    bool m_holding = true;
};

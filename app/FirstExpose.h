#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;
class QWindow;

// Returns once the top-level `window` has first been exposed, or after a
// second when the platform never exposes it (a minimised start), so that what
// follows works with the window's real size. Woken by the window's own expose
// rather than by looking again every few milliseconds: on a display the
// expose comes back from the server a few milliseconds after the show, and a
// polling wait sleeps through them.
void WaitForFirstExpose(QWidget& window);

// Keeps a top-level window from painting between its show and Release(), so
// that the screen changes once, with the whole window: the start shows the
// window before its start-up drawing opens (the drawing opens into the
// window's real size), and a paint at the first expose would show a skeleton
// of it (an empty frame, a menu bar of one menu) that the full window
// replaces some tens of milliseconds later. The exposes that come in the
// meantime are held back; Release() hands the window one expose of all of it.
// The hold ends by itself when a modal window opens over the window (a
// message from the open), and after kLongestHoldMs, so that a long open shows
// the window as it goes.
class FirstPaintHold : public QObject
{
public:
    static constexpr int kLongestHoldMs = 1000;

    // Made before the window is shown. `released` runs once as the hold ends.
    explicit FirstPaintHold(QWidget& window, std::function<void()> released = {}, int longestHoldMs = kLongestHoldMs);
    ~FirstPaintHold() override;

    bool IsHeld() const { return m_held; }
    void Release();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<void()> m_released;
    QTimer m_longest;
    bool m_held = true;
    // An expose was held back: the release owes the window one.
    bool m_exposeHeld = false;
};

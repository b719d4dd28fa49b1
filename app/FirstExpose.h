#pragma once

class QWidget;

// Returns once the top-level `window` has first been exposed, or after a
// second when the platform never exposes it (a minimised start), so that what
// follows works with the window's real size. Woken by the window's own expose
// rather than by looking again every few milliseconds: on a display the
// expose comes back from the server a few milliseconds after the show, and a
// polling wait sleeps through them.
void WaitForFirstExpose(QWidget& window);

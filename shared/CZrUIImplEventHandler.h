#pragma once

// Watches the user's input for long operations on the GUI thread (above all a
// view's regeneration), which stop as soon as the user moves the mouse, turns
// the wheel, clicks or types. The customisation root creates one and asks it
// whether input of the kinds it cares about arrived since the last clear.
//
// The activity word is process-wide: bit 1 mouse move, 2 wheel, 4 any mouse
// event, 8 key. Watching never consumes an event; every event still reaches
// its widget.
class CZrUIImplEventHandler
{
public:
    virtual ~CZrUIImplEventHandler() = default;
    // True when at least one requested kind was seen since the last clear.
    virtual bool HasActivity(bool anyMouse, bool wheel, bool move, bool key) = 0;
    virtual void ClearActivity() = 0;

    // Starts watching the application's input; null only when no application
    // object exists yet (nothing could be watched).
    static CZrUIImplEventHandler* Create();

    // The current activity word (for tests and diagnostics).
    static unsigned ActivityWord();
};

#pragma once

#include <functional>
#include <optional>

class CZrApplication;

// The script named with "-b" returns to the event loop only at its end, so
// what is handed to the loop for deletion meanwhile (a closed drawing's
// windows, the finished animations of the main window's layout) would pile up
// over a batch of any length. Between the script's tokens, where no event has
// been delivered beneath the script since it began, no handler or signal of a
// window is on the stack above the start-up step that runs it, and all of it
// is deleted at once. Anywhere else (a script started from a menu, a LISP
// expression hearing the program's channels) it waits for the event loop.
//
// The rest of what waits for the loop piles up the same way: the calls queued
// for it (a scroll bar's range change heard by its area), the later updates of
// the widgets a drawing's window shows, and the toolkit's list of posted
// events itself, which keeps a place for every event, delivered or dropped
// with its deleted object, until a pass delivers them all. Where a drawing has
// closed, everything posted is delivered there, as the loop would between two
// commands typed: once a drawing, not at each token, since it paints. A long
// script on one drawing gets the same pass every so many tokens: each token's
// pass over the deletions walks the whole list, so a list that only grew
// would make every command slower than the one before.
class StartupScriptDeletions
{
public:
    explicit StartupScriptDeletions(const CZrApplication& application);

    // Runs the start-up script.
    void Run(const std::function<void()>& script);
    // A token of a script has run: deletes what waits for the event loop to
    // delete it, where that is safe, and delivers everything posted when a
    // drawing has closed since the last token or kTokensBetweenDeliveries
    // tokens have run since the last delivery.
    void TokenRun(bool drawingClosed);

    // Few enough that the list stays short, many enough that the paints of
    // the deliveries cost little beside the commands.
    static constexpr int kTokensBetweenDeliveries = 256;

private:
    const CZrApplication& m_application;
    // How many events were being delivered when the start-up script began;
    // empty while it does not run.
    std::optional<int> m_baseDeliveries;
    int m_tokensSinceDelivery = 0;
};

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
class StartupScriptDeletions
{
public:
    explicit StartupScriptDeletions(const CZrApplication& application);

    // Runs the start-up script.
    void Run(const std::function<void()>& script);
    // A token of a script has run: deletes what waits for the event loop to
    // delete it, where that is safe.
    void TokenRun() const;

private:
    const CZrApplication& m_application;
    // How many events were being delivered when the start-up script began;
    // empty while it does not run.
    std::optional<int> m_baseDeliveries;
};

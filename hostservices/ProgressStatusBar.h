#pragma once

#include <functional>

class CZrString;

// The part of the main window's status bar that the progress meter drives.
// The main window implements it; the meter looks it up anew on every use
// because the window (and its status bar) may come and go.
class ProgressStatusBar
{
public:
    virtual ~ProgressStatusBar() = default;
    virtual void BeginProgress(const CZrString& text) = 0;
    virtual void EndProgress() = 0;
    virtual void SetProgress(double percent) = 0;
};

// Answers the current status bar, or null when there is no main window or
// it has no status bar.
using ProgressStatusBarLocator = std::function<ProgressStatusBar*()>;

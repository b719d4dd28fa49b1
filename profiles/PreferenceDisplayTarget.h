#pragma once

#include <optional>

// The live user interface as the display preferences act on it. The main
// window implements it; without one (start-up, tests, no window yet) the
// preferences only store their values.
class PreferenceDisplayTarget
{
public:
    virtual ~PreferenceDisplayTarget() = default;
    // Every open document's window, in index order, shows or hides its scroll bars.
    virtual void ShowScrollBars(bool show) = 0;
    // Every open document's window shows or hides its layout tabs; the status
    // bar, when there is one, shows its own layout buttons while the tabs are hidden.
    virtual void ShowLayoutTabs(bool show) = 0;
    // The command window takes the text font, size and colours anew.
    virtual void ApplyCommandWindowPreferences() = 0;
    // Every live toolbar takes the square icon size; the tool matrix checks its layout.
    virtual void RefreshToolbarButtonSize(int iconSize) = 0;
    // Whether the active drawing's current layout is the model layout;
    // nothing without an active drawing.
    virtual std::optional<bool> IsModelLayoutCurrent() const = 0;
};

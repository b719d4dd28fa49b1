#pragma once

#include "shared/CZrProfileManager.h"

#include <functional>

class CZrPreferencesGroups;

// The pointer's timed gestures take their times from the current profile's
// user preferences: "DoubleClickTime", within which a second press of the
// same button at the same spot makes a double click, and "PressAndHoldTime",
// after which a button held down acts as held (a selection is dragged out,
// the right button shows its menu). 0, the default, leaves the desktop's
// time. The times follow the profile as it is loaded, made current or reset.
class PointerTimes final : public CZrProfileManagerReactor
{
public:
    // `current` answers the current profile's preferences; null while none is current.
    explicit PointerTimes(std::function<CZrPreferencesGroups*()> current);

    void ProfileActivated(const QString&) override { Apply(); }
    void CurrentProfileLoaded(const QString&) override { Apply(); }
    void CurrentProfileReset(const QString&) override { Apply(); }

    // Hands the current profile's times to the application's style hints
    // (nothing in a run without a graphical application).
    void Apply() const;

private:
    std::function<CZrPreferencesGroups*()> m_current;
};

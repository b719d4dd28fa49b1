#pragma once

// Timed pointer gestures that no load can split: the profile's double-click
// time and press-and-hold time ("DoubleClickTime", "PressAndHoldTime") made
// longer than a loaded machine ever keeps the events of one gesture apart.
// Two clicks sent as a double click then stay one double click, and a click
// stays a click however late its release comes. A test that needs two single
// clicks at one spot moves the pointer away between them (the double-click
// distance ends a double click whatever the time); a test that holds a button
// down on purpose keeps the desktop's hold time and waits for what the hold does.
#include "tests/support/ProfilePreferences.h"

inline constexpr int kUnhurriedGestureMs = 60000;

// Sets both times in the profile of `home`, after a first run where there is
// none yet. False when the profile could not be made or written.
inline bool UseUnhurriedGestures(const PrivateProgramHome& home)
{
    return RunOnceForProfile(home) &&
           SetProfilePreferences(
               home.Path("config"),
               {{QStringLiteral("preferences_user"), QStringLiteral("DoubleClickTime"), kUnhurriedGestureMs},
                {QStringLiteral("preferences_user"), QStringLiteral("PressAndHoldTime"), kUnhurriedGestureMs}});
}

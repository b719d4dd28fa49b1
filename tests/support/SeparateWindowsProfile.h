#pragma once

// Puts the program into the separate-windows mode ("TopLevelMode" 1) for the
// next run, in the profile that a first run left under `configFolder`.
// False when no profile is there or it cannot be written.
#include "tests/support/ProfilePreferences.h"

inline bool UseSeparateWindows(const QString& configFolder)
{
    return SetProfilePreferences(configFolder,
                                 {{QStringLiteral("preferences_system"), QStringLiteral("TopLevelMode"), 1}});
}

// The same after a first run in `home`, which leaves the profile.
inline bool FirstRunThenSeparateWindows(const PrivateProgramHome& home)
{
    return RunOnceForProfile(home) && UseSeparateWindows(home.Path("config"));
}

#pragma once

// Puts the program into the separate-windows mode ("TopLevelMode" 1) for the
// next run, in the profile that a first run left under `configFolder`.
// False when no profile is there or it cannot be written.
#include "profiles/CZrSettingsImpl.h"
#include "tests/support/PrivateProgramHome.h"

#include <QDir>
#include <QDirIterator>
#include <QString>

#include <memory>

inline bool UseSeparateWindows(const QString& configFolder)
{
    QDirIterator profiles(configFolder, {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    if (!profiles.hasNext())
        return false;
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(profiles.next(), nullptr);
    settings->SetValue<int>(QStringLiteral("preferences_system"), QStringLiteral("TopLevelMode"), 1);
    return settings->Sync();
}

// The same after a first run in `home`, which leaves the profile.
inline bool FirstRunThenSeparateWindows(const PrivateProgramHome& home)
{
    return home.RunScript(home.Write(QStringLiteral("work/exit.scr"), QStringLiteral("_EXIT\n"))) &&
           UseSeparateWindows(home.Path("config"));
}

#pragma once

// Preferences written into the user profile that a first run of the program
// left in a private home, for the runs after it.
#include "profiles/CZrSettingsImpl.h"
#include "tests/support/PrivateProgramHome.h"

#include <QDir>
#include <QDirIterator>
#include <QString>

#include <initializer_list>
#include <memory>

struct ProfilePreference
{
    QString group; // as the profile keeps it: "preferences_system", "preferences_user", ...
    QString key;
    int value;
};

// Sets each of `values` in the profile under `configFolder`. False when no
// profile is there or it cannot be written.
inline bool SetProfilePreferences(const QString& configFolder, std::initializer_list<ProfilePreference> values)
{
    QDirIterator profiles(configFolder, {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    if (!profiles.hasNext())
        return false;
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(profiles.next(), nullptr);
    for (const ProfilePreference& preference : values)
        settings->SetValue<int>(preference.group, preference.key, preference.value);
    return settings->Sync();
}

// A first run in `home` that leaves its profile, unless one is there already.
inline bool RunOnceForProfile(const PrivateProgramHome& home)
{
    QDirIterator profiles(home.Path("config"), {QStringLiteral("profile.xml")}, QDir::Files,
                          QDirIterator::Subdirectories);
    return profiles.hasNext() ||
           home.RunScript(home.Write(QStringLiteral("work/first-run.scr"), QStringLiteral("_EXIT\n")));
}

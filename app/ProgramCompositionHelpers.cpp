/*
 * Both look-ups start from the profile that is current at the call and answer null without one;
 * preferences of a class other than CZrPreferencesGroups also give null, through the cast.
 */
#include "app/ProgramCompositionHelpers.h"

#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "shared/CZrProfile.h"

CZrPreferencesGroups* CurrentPreferencesOf(const CZrProfileManagerImpl& profiles)
{
    CZrProfile* profile = profiles.GetCurrentProfile();
    return profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
}

CZrSettings* CurrentSettingsOf(const CZrProfileManagerImpl& profiles)
{
    CZrProfile* profile = profiles.GetCurrentProfile();
    return profile ? profile->GetSettings() : nullptr;
}

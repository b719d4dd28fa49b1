#pragma once

#include "profiles/ProfileSeams.h"

class FileLocationServices;
class PreferenceDisplayTarget;
class ProfileFolders;

// Gives every profile its preference groups and file locations
// (ProfileManagerSetup::parts). The folders are the profile manager's, set
// once the manager exists and before it starts; the display target is set
// once the main window exists and cleared before it goes.
class PreferencesPartsFactory final : public ProfilePartsFactory
{
public:
    PreferencesPartsFactory() = default;
    void SetFolders(const ProfileFolders* folders) { m_folders = folders; }
    void SetServices(FileLocationServices* services) { m_services = services; }
    void SetDisplayTarget(PreferenceDisplayTarget* target) { m_display = target; }

    std::unique_ptr<CZrPreferences> MakePreferences(CZrProfile& profile) override;
    // Null (the profile then keeps no locations) until the folders are set.
    std::unique_ptr<CZrSystemFiles> MakeSystemFiles(CZrProfile& profile) override;

private:
    const ProfileFolders* m_folders = nullptr;
    FileLocationServices* m_services = nullptr;
    PreferenceDisplayTarget* m_display = nullptr;
};

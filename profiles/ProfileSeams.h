#pragma once

#include <QString>

#include <memory>

class CZrSettings;
class CZrPreferences;
class CZrSystemFiles;
class CZrProfile;

// The application system variables, saved into and loaded from the current
// profile's main store. The host-application services fill this in.
class ProfileVariables
{
public:
    virtual ~ProfileVariables() = default;
    virtual void SaveVariables(CZrSettings& settings) = 0;
    virtual void LoadVariables(CZrSettings& settings) = 0;
};

// What the profiles ask of the customisation model: the state and layout of
// the live user interface, kept in the current profile's store.
class ProfileUserInterface
{
public:
    virtual ~ProfileUserInterface() = default;
    virtual void SaveDocumentWindowGeometry() = 0;
    virtual void RestoreDocumentWindowGeometry() = 0;
    virtual void SaveState(CZrSettings& settings) = 0;
    virtual void LoadState(CZrSettings& settings) = 0;
    virtual void SaveLayout(CZrSettings& settings, const QString& menuFile) = 0;
    virtual void LoadLayout(CZrSettings& settings, const QString& menuFile) = 0;
    virtual void SetCleanScreen(bool on) = 0;
    // Rebuilds the live menus and toolbars from the current profile's menu file.
    virtual void ReloadUserInterface(bool reload) = 0;
};

// Makes the preference groups and file locations each profile holds.
class ProfilePartsFactory
{
public:
    virtual ~ProfilePartsFactory() = default;
    virtual std::unique_ptr<CZrPreferences> MakePreferences(CZrProfile& profile) = 0;
    virtual std::unique_ptr<CZrSystemFiles> MakeSystemFiles(CZrProfile& profile) = 0;
};

// The steps of start-up that carry the user's data over from an earlier release.
class ProfileMigration
{
public:
    struct EarlierRelease
    {
        bool migrate = false;
        QString version; // empty when there is none
    };
    virtual ~ProfileMigration() = default;
    // Called once the installed version is known.
    virtual EarlierRelease DetectPreviousVersion(const QString& installedVersion) = 0;
    // The defaults beside the program have just been copied into this profiles folder.
    virtual void PrepareDefaultProfiles(const QString& profilesFolder) = 0;
    virtual void MigrateFromVersion(const QString& earlierVersion, const QString& installedVersion) = 0;
};

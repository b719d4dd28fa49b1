#pragma once

#include <QString>

class CZrSettings;
class CZrSystemFiles;
class CZrRecentFiles;
class CZrPreferences;

// One named set of user settings.
class CZrProfile
{
public:
    virtual ~CZrProfile() = default;
    virtual QString GetName() const = 0;
    virtual QString GetDescription() const = 0;
    // The main store; null for a user profile that has not been named yet.
    virtual CZrSettings* GetSettings() = 0;
    virtual CZrSystemFiles* GetSystemFiles() = 0;
    // The recent-file list of the fixed profile; null for a user profile.
    virtual CZrRecentFiles* GetRecentFiles() = 0;
    // The command an alias stands for, else the text unchanged.
    virtual QString ResolveAlias(const QString& text) const = 0;
    virtual void ReloadAliases() = 0;
    virtual CZrPreferences* GetPreferences() = 0;
};

#pragma once

#include "profiles/AliasFile.h"
#include "profiles/CZrRecentFilesImpl.h"
#include "profiles/CZrSettingsImpl.h"
#include "shared/CZrProfile.h"

#include <map>
#include <memory>

struct ProfileContext;
class CZrPreferences;
class CZrSystemFiles;

// One profile in memory and its two files: the main file and the copy file,
// which keeps the profile as first saved (its baseline). The fixed profile
// holds what belongs to no user profile: the display names of the user
// profiles, the recent-file list, the name of the current profile and the
// previous user version.
class CZrProfileImpl final : public CZrProfile
{
public:
    // The profile group that mirrors the profile-kept system variables, and
    // the key naming the current profile.
    static inline const QString kVariablesGroup = QStringLiteral("variables");
    static inline const QString kCurrentProfileKey = QStringLiteral("CPROFILE");

    // The name only selects the stores' files (a user profile with an empty
    // name gets none until SetName); the path of an existing file binds both
    // stores to that file.
    CZrProfileImpl(ProfileContext& context, const QString& name, bool fixed);
    ~CZrProfileImpl() override;

    CZrProfileImpl(const CZrProfileImpl&) = delete;
    CZrProfileImpl& operator=(const CZrProfileImpl&) = delete;

    QString GetName() const override { return m_name; }
    QString GetDescription() const override { return m_description; }
    CZrSettings* GetSettings() override { return m_mainStore.get(); }
    CZrSystemFiles* GetSystemFiles() override { return m_systemFiles.get(); }
    CZrRecentFiles* GetRecentFiles() override;
    QString ResolveAlias(const QString& text) const override;
    void ReloadAliases() override;
    CZrPreferences* GetPreferences() override { return m_preferences.get(); }

    bool IsFixed() const { return m_fixed; }
    CZrSettingsImpl* GetMainStore() const { return m_mainStore.get(); }
    // The copy file is read only when something needs it: a start whose main
    // file reads well never looks at it.
    CZrSettingsImpl* GetCopyStore();
    CZrRecentFilesImpl& RecentFilesList() { return m_recentFiles; }

    // Binds the profile to the folder made from the name and takes the name as
    // its display name. A name that gives no folder of its own inside the
    // profiles folder is refused (false) and nothing changes.
    bool SetName(const QString& name);
    // Names a profile found on disk: it stays bound to the folder it was found
    // in, even when its name would make another folder (a folder made by
    // another system, or named in another letter case).
    bool SetNameInFolder(const QString& name, const QString& folder);
    void SetDescription(const QString& description) { m_description = description; }
    void SetIncludePathInfo(bool include) { m_includePathInfo = include; }
    QString GetCurrentWorkspaceName() const { return m_currentWorkspaceName; }
    void SetCurrentWorkspaceName(const QString& name) { m_currentWorkspaceName = name; }

    void WriteTo(CZrSettingsImpl& settings);
    void ReadFrom(CZrSettingsImpl& settings);
    // Writes the main store and, while the copy file is missing, the copy store.
    CZrSettingsImpl* SaveToSettings();
    bool SaveToCopy();
    // Reads the main store; a main file that could not be read gives way to the copy.
    CZrSettingsImpl* LoadFromSettings();
    bool RestoreFromCopy();
    // Takes over the source's content under this profile's own name.
    bool CopyFrom(CZrProfileImpl& source);
    // Removes the main file, the copy file and the profile's folder; checks
    // first that all of it can go, so a failure leaves everything in place.
    bool RemoveFiles();
    // Writes both stores to their files now.
    bool CommitStores();

    void MakePatch(const QString& otherFile, const QString& patchFile);
    void ApplyPatch(const QString& patchFile);

    // Folder name to display name; fixed profile only. Folder names compare without regard to case.
    QString GetProfileDisplayName(const QString& folderName) const;
    void SetProfileDisplayName(const QString& folderName, const QString& displayName);
    void RemoveProfileDisplayName(const QString& folderName);

private:
    void MakeStores(const QString& storeName);
    void MakeParts();
    bool IsCurrent() const;
    QString MenuFile() const;

    ProfileContext& m_context;
    QString m_name;
    QString m_description;
    bool m_includePathInfo = true;
    QString m_currentWorkspaceName;
    std::unique_ptr<CZrSettingsImpl> m_mainStore;
    std::unique_ptr<CZrSettingsImpl> m_copyStore; // made by GetCopyStore()
    bool m_hasCopyStore = false;
    QString m_copyStoreName;
    std::unique_ptr<CZrSystemFiles> m_systemFiles;
    std::unique_ptr<CZrPreferences> m_preferences;
    bool m_fixed = false;
    CZrRecentFilesImpl m_recentFiles;
    AliasTable m_aliases;
    std::map<QString, QString> m_profileDisplayNames; // keyed by lower-case folder name
    bool m_restoredFromCopy = false;
};

#pragma once

#include "profiles/ProfileContext.h"
#include "profiles/ProfileResult.h"
#include "shared/CZrProfileManager.h"

#include <QStringList>

#include <memory>
#include <vector>

class CZrDocumentManager;
class CZrProfileImpl;
class OdEditor;
class ProfileMessages;
class RecentFilesReactor;
class ProfileMigration;
class ProfilePartsFactory;
class ProfileUserInterface;
class ProfileVariables;

// What the profile manager is given by the services object that owns it.
struct ProfileManagerSetup
{
    QString configFolder;       // the user's configuration folder; empty: the standard one
    QString applicationName;    // names the per-user application folder; empty: the application's
    QString programFolder;      // the program's folder; "../Default Files" lies beside it; empty: the application's
    QString startupProfileName; // the profile named on the command line, if any
    ProfileMessages* messages = nullptr;           // null: the warning log
    ProfileUserInterface* userInterface = nullptr; // may be set later
    ProfileVariables* variables = nullptr;         // null: variables are not kept in profiles
    ProfilePartsFactory* parts = nullptr;          // null: empty preferences and file locations
    ProfileMigration* migration = nullptr;         // null: no earlier release is looked for
    // The sources the recent-file list listens to; null: the document manager
    // is not told, and the editor registered with the drawing platform is used.
    CZrDocumentManager* documentManager = nullptr;
    OdEditor* editor = nullptr;
};

// Owns the fixed profile and the user profiles, chooses the current one, and
// creates, copies, renames, deletes, resets, imports and exports profiles.
class CZrProfileManagerImpl final : public CZrProfileManager
{
public:
    explicit CZrProfileManagerImpl(ProfileManagerSetup setup = {});
    ~CZrProfileManagerImpl() override;

    CZrProfileManagerImpl(const CZrProfileManagerImpl&) = delete;
    CZrProfileManagerImpl& operator=(const CZrProfileManagerImpl&) = delete;

    int GetProfileNames(QStringList& names) const override;
    int ExportProfile(const QString& name, const QString& fileName) override;
    int ImportProfile(const QString& name, const QString& fileName, const QString& description,
                      bool includePathInfo) override;
    int DeleteProfile(const QString& name) override;
    int ResetProfile(const QString& name) override;
    int SetActiveProfile(const QString& name) override;
    CZrProfile* GetCurrentProfile() const override;
    CZrProfile* GetFixedProfile() const override;
    CZrProfile* FindProfile(const QString& name) const override;
    int CopyProfile(const QString& newName, const QString& sourceName, const QString& description) override;
    int RenameProfile(const QString& newName, const QString& oldName, const QString& description) override;
    int SaveProfile(const QString& name) override;
    void AddReactor(CZrProfileManagerReactor* reactor) override;
    void RemoveReactor(CZrProfileManagerReactor* reactor) override;

    int SetCurrentProfile(CZrProfile* profile) override;
    // Start-up. False when the program cannot go on (the message has been given):
    // the installed version is unknown or the per-user folders cannot be made.
    bool Initialize() override;
    // Shut-down: saves everything and releases the profiles; their number.
    int Terminate() override;
    void InitializeUserInterface() override {}
    void UninitializeUserInterface() override {}
    void SetUserInterface(ProfileUserInterface* userInterface) { m_context.userInterface = userInterface; }

    const QString& GetVersionFolderName() const { return m_context.folders.GetVersionFolderName(); }
    const QString& GetPrevUserVersion() const { return m_context.folders.GetPrevUserVersion(); }
    void SetPrevUserVersion(const QString& version) { m_context.folders.SetPrevUserVersion(version); }
    const ProfileFolders& GetFolders() const { return m_context.folders; }

    CZrProfileImpl* FindProfileImpl(const QString& name) const;
    CZrProfileImpl* GetCurrentProfileImpl() const { return m_currentProfile; }
    CZrProfileImpl* GetFixedProfileImpl() const { return m_fixedProfile.get(); }

    // The name of the profile made on a first run, as the user sees it.
    static QString UnnamedProfileName();

private:
    int MakeCurrent(CZrProfileImpl* profile);
    void SaveSequence(CZrProfileImpl& profile);
    void LoadSequence(CZrProfileImpl& profile);
    void Report(const QString& text) const;
    QString ReadInstalledVersion() const;
    QString DefaultFilesFolder() const;
    std::unique_ptr<CZrProfileImpl> MakeUserProfile();
    // The profile whose files lie in this folder of the profiles folder; folder
    // names compare without regard to case, as the fixed profile's name list does.
    CZrProfileImpl* FindProfileByFolder(const QString& folderName) const;
    // `folders`: the profiles folder's subfolders, as ProfileFolders::Subfolders lists them.
    void FindUserProfiles(const QString& profilesFolder, const QStringList& folders, QString& currentName);

    ProfileManagerSetup m_setup;
    ProfileContext m_context;
    std::unique_ptr<CZrProfileImpl> m_fixedProfile;
    std::vector<std::unique_ptr<CZrProfileImpl>> m_profiles;
    CZrProfileImpl* m_currentProfile = nullptr;
    std::vector<CZrProfileManagerReactor*> m_reactors;
    std::unique_ptr<RecentFilesReactor> m_recentFilesReactor;
};

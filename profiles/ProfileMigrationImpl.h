#pragma once

#include "profiles/ProfileSeams.h"

#include <QString>

class FileLocationServices;
class ProfileFolders;
class ProfileMessages;

// Merges the user's changes to a customisation group or a workspace into the
// new release's file: the earlier file's differences against its baseline
// are written as a change set, which the counterpart loads and is saved with.
// The customisation model implements it; without it those files are left alone.
class ProfileMigrationChangeSets
{
public:
    virtual ~ProfileMigrationChangeSets() = default;
    // False when the change set could not be written or applied; the target
    // is then left as it was.
    virtual bool MergeGroup(const QString& earlierFile, const QString& baselineFile, const QString& changeSetFile,
                            const QString& targetFile) = 0;
    virtual void MergeWorkspace(const QString& earlierFile, const QString& baselineFile, const QString& changeSetFile,
                                const QString& targetFile) = 0;
};

// Start-up's look for an earlier release and the carrying over of the user's
// data from it: profiles and the fixed profile by patches against their
// baselines, command aliases by a three-way merge, customisation groups and
// workspaces by change sets. The temporary "patch.xml" and ".patch" files
// are removed on every way out of the step that made them.
class ProfileMigrationImpl final : public ProfileMigration
{
public:
    struct Setup
    {
        const ProfileFolders* folders = nullptr; // the manager's; read when a step runs
        ProfilePartsFactory* parts = nullptr;    // the preferences and file locations of prepared profiles
        FileLocationServices* services = nullptr;
        ProfileMigrationChangeSets* changeSets = nullptr;
        ProfileMessages* messages = nullptr;
    };
    ProfileMigrationImpl() = default;
    explicit ProfileMigrationImpl(Setup setup) : m_setup(setup) {}
    // The manager's folders, once the manager exists and before it starts.
    void SetFolders(const ProfileFolders* folders) { m_setup.folders = folders; }
    // The customisation model, once it exists and before a migration runs.
    void SetChangeSets(ProfileMigrationChangeSets* changeSets) { m_setup.changeSets = changeSets; }

    EarlierRelease DetectPreviousVersion(const QString& installedVersion) override;
    void PrepareDefaultProfiles(const QString& profilesFolder) override;
    void MigrateFromVersion(const QString& earlierVersion, const QString& installedVersion) override;

    // True when a is a later release than b: the first differing number of
    // the parts both have decides; text that is no number counts as 0.
    static bool IsNewerVersion(const QString& a, const QString& b);
    // Takes the user's added, changed and removed aliases (the earlier file
    // against its baseline) into the target file.
    static void MergeAliasFile(const QString& targetFile, const QString& earlierFile, const QString& baselineFile);

private:
    ProfileFolders FoldersFor(const QString& version) const;
    void MigrateFixedProfile(const QString& earlierProfiles, const QString& installedProfiles, QString& earlierCurrent,
                             QString& installedCurrent);
    void MigrateProfiles(const QString& earlierProfiles, const QString& installedProfiles,
                         const ProfileFolders& installed, const QString& earlierCurrent,
                         const QString& installedCurrent);
    void MigrateCustomizationFolder(const QString& earlier, const QString& installed);
    void MigrateAliasFolder(const QString& earlier, const QString& installed);
    void MigrateWorkspaces(const QString& earlier, const QString& installed);
    void ReportNothingToMerge(const QString& what) const;

    Setup m_setup;
};

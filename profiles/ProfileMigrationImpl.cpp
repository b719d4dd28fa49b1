/*
 * Finds the newest earlier release in the per-user folder and carries the user's data over into
 * the installed one. The shared idea is a comparison with a baseline: a user's file against the
 * copy kept beside it shows what the user changed, and only those changes go onto the new
 * release's file. Where the new release has no such file, profiles and workspaces are taken over
 * whole, while customisation and alias files are passed over. Detection supplies the version that
 * the migration is started with. Within the migration the fixed profile goes first, because it
 * yields the two current profile names that the profile step needs.
 */
#include "profiles/ProfileMigrationImpl.h"

#include "profiles/ProfileMessages.h"

#include "profiles/AliasFile.h"
#include "profiles/CZrAppDataManager.h"
#include "profiles/CZrProfileImpl.h"
#include "profiles/CZrSettingsImpl.h"
#include "profiles/CZrSystemFilesImpl.h"
#include "profiles/DefaultLocations.h"
#include "profiles/ProfileContext.h"
#include "profiles/ProfileFolders.h"
#include "profiles/SettingsPatch.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

// QChar::isDigit would also accept the digits of other scripts, so the range is tested directly.
bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// A release's folder: a digit first, then two dots each followed by a digit ("2.1.0", "3.0.12b").
// Compared by hand: a pattern would bring the pattern engine into every start.
bool IsReleaseFolderName(const QString& name)
{
    if (name.isEmpty() || !IsAsciiDigit(name.front()))
        return false;
    int dotsFound = 0;
    // The bound i + 1 keeps the look at the following character inside the name, so a dot at the
    // very end doesn't count. In "2.10.1" the dots at 1 and 4 are each followed by a digit, which
    // makes two; "2.1" ends with one and is refused.
    for (qsizetype i = 1; i + 1 < name.size() && dotsFound < 2; ++i) {
        if (name.at(i) == QLatin1Char('.') && IsAsciiDigit(name.at(i + 1))) {
            ++dotsFound;
            ++i; // the digit belongs to this dot
        }
    }
    return dotsFound == 2;
}

// Each "_copy" file is the baseline of the main file beside it: the main file against its copy
// gives the user's changes.
const QString kFixedFile = QStringLiteral("profile_fixed.xml");
const QString kFixedCopyFile = QStringLiteral("profile_fixed_copy.xml");
const QString kProfileFile = QStringLiteral("profile.xml");
const QString kProfileCopyFile = QStringLiteral("profile_copy.xml");
const QString kPatchFile = QStringLiteral("patch.xml");

// A temporary file of the migration: gone when the step that made it ends,
// however it ends; one left by an interrupted start is removed first.
class TemporaryFile
{
public:
    explicit TemporaryFile(QString path) : m_path(std::move(path)) { QFile::remove(m_path); }
    ~TemporaryFile()
    {
        if (!m_kept)
            QFile::remove(m_path);
    }
    // Left in place for the user when a step could not finish with it.
    void Keep() { m_kept = true; }
    // Not copyable: the end of one copy would remove the file while the other still works with it.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    bool m_kept = false;
};

QString Join(const QString& folder, const QString& name)
{
    return QDir(folder).filePath(name);
}

// The file of the same base name with another extension, in the same folder.
QString Sibling(const QFileInfo& file, const char* extension)
{
    // Only the last extension is exchanged, so "a.b.xml" with ".bak" gives "a.b.bak".
    return file.dir().filePath(file.completeBaseName() + QLatin1String(extension));
}

// Hands every sub-folder of `from` that `to` has as well to `migrate`, as
// (earlier folder, installed folder), so a tree is merged level by level.
template <typename Migrate>
void ForEachCommonSubfolder(const QDir& from, const QDir& to, Migrate migrate)
{
    for (const QFileInfo& sub : from.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // The folder behind `to` must exist, since canonicalPath() is empty for a missing one;
        // both callers check that first.
        const QString counterpart = QDir(to.canonicalPath()).filePath(sub.fileName());
        if (QDir(counterpart).exists())
            migrate(sub.canonicalFilePath(), counterpart);
    }
}

QString CurrentProfileOf(const QString& fixedFile)
{
    if (!QFileInfo::exists(fixedFile))
        return {};
    auto store = CZrSettingsImpl::OnFile(fixedFile, nullptr);
    const QString name = store->GetValue<QString>(QStringLiteral("variables"), QStringLiteral("CPROFILE"));
    store->Detach(); // read only: nothing of this store may reach the file
    return name;
}

} // namespace

bool ProfileMigrationImpl::IsNewerVersion(const QString& a, const QString& b)
{
    // Parts are compared as numbers, not as text: "2.10.0" is newer than "2.9.3" because 10 > 9.
    // When the shared parts are equal neither side is newer, so "2.1" and "2.1.5" count as the
    // same release here.
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    for (qsizetype i = 0; i < std::min(left.size(), right.size()); ++i) {
        const qlonglong x = left[i].toLongLong();
        const qlonglong y = right[i].toLongLong();
        if (x != y)
            return x > y;
    }
    return false;
}

ProfileFolders ProfileMigrationImpl::FoldersFor(const QString& version) const
{
    // Works on a copy, so the manager's own version name stays as it is while paths of another
    // release are resolved.
    ProfileFolders folders = m_setup.folders ? *m_setup.folders : ProfileFolders();
    folders.SetVersionFolderName(version);
    return folders;
}

ProfileMigration::EarlierRelease ProfileMigrationImpl::DetectPreviousVersion(const QString& installedVersion)
{
    EarlierRelease result;
    if (!m_setup.folders)
        return result;
    // Asked without creating anything: looking for an earlier release must not leave a folder
    // behind.
    const QString appFolder = m_setup.folders->GetUserAppDataPath(0, false, false, false);
    if (appFolder.isEmpty() || !QDir(appFolder).exists())
        return result;
    QStringList releases;
    for (const QString& name : ProfileFolders::Subfolders(appFolder)) {
        if (IsReleaseFolderName(name))
            releases.append(name);
    }
    if (releases.isEmpty()) {
        // An earlier layout without release folders: flagged, nothing to take over.
        result.migrate = true;
        // The version stays empty, and MigrateFromVersion returns at once for an empty version.
        return result;
    }
    QString newest = QStringLiteral("0.0.0");
    // Takes the highest release that isn't above the installed one. With folders 2.1.0, 2.3.0 and
    // 3.0.0 and 2.4.0 installed, 3.0.0 is passed over and 2.3.0 is chosen.
    for (const QString& release : releases) {
        if (IsNewerVersion(release, newest) && !IsNewerVersion(release, installedVersion))
            newest = release;
    }
    // If the installed release already has its own folder, the loop ends with that version as the
    // newest, this test fails and no migration is flagged. That keeps later starts from migrating
    // again.
    if (IsNewerVersion(installedVersion, newest)) {
        // A side effect beyond the result: the shared data manager is switched on only when there
        // is a release to take over.
        CZrAppDataManager::instance().SetEnabled(true);
        result.version = newest;
        result.migrate = true;
    }
    return result;
}

// Gives the freshly copied defaults their baselines, which a later migration compares the user's
// files with. The profile objects get the manager's release folder while the copies are made by
// path below profilesFolder, so both must mean the same folder.
void ProfileMigrationImpl::PrepareDefaultProfiles(const QString& profilesFolder)
{
    const QString fixed = Join(profilesFolder, kFixedFile);
    const QString fixedCopy = Join(profilesFolder, kFixedCopyFile);
    // A baseline that is already there is kept.
    if (QFileInfo::exists(fixed) && !QFileInfo::exists(fixedCopy))
        QFile::copy(fixed, fixedCopy);

    ProfileContext context;
    context.folders = FoldersFor(m_setup.folders ? m_setup.folders->GetVersionFolderName() : QString());
    context.messages = m_setup.messages;
    context.parts = m_setup.parts;
    // A folder whose name would be changed by MakeProfileFolderName is skipped, as a profile of
    // that name would live elsewhere: "a:b" leads to the folder "a_b".
    for (const QString& folder : ProfileFolders::Subfolders(profilesFolder)) {
        // The whole folder name: "a.b" is the profile a.b.
        if (!ProfileFolders::IsAcceptableProfileName(folder) || ProfileFolders::MakeProfileFolderName(folder) != folder)
            continue;
        {
            // Lives only in this block, so the object is gone before its main file is copied as
            // the baseline.
            CZrProfileImpl profile(context, QString(), false);
            if (!profile.SetName(folder))
                continue;
            profile.LoadFromSettings();
            // Runs between load and save, so that what it completes in the profile can still reach
            // the main file and the baseline taken from it.
            profile.GetSystemFiles()->CompleteDefaults();
            if (CZrSettingsImpl* store = profile.SaveToSettings())
                store->Reopen();
        }
        const QString main = Join(Join(profilesFolder, folder), kProfileFile);
        const QString copy = Join(Join(profilesFolder, folder), kProfileCopyFile);
        // QFile::copy doesn't overwrite, so an old baseline would survive if it weren't removed
        // first.
        QFile::remove(copy);
        QFile::copy(main, copy);
    }
}

void ProfileMigrationImpl::MigrateFixedProfile(const QString& earlierProfiles, const QString& installedProfiles,
                                               QString& earlierCurrent, QString& installedCurrent)
{
    // Both names are read before anything is written: the copy or the patch below can bring the
    // earlier current profile into the installed file, and the name of this release's default
    // would be lost. They are set even when the method then returns early.
    earlierCurrent = CurrentProfileOf(Join(earlierProfiles, kFixedFile));
    installedCurrent = CurrentProfileOf(Join(installedProfiles, kFixedFile));
    const QString earlierFixed = Join(earlierProfiles, kFixedFile);
    const QString installedFixed = Join(installedProfiles, kFixedFile);
    if (!QFileInfo::exists(earlierFixed))
        return;
    if (!QFileInfo::exists(installedFixed)) {
        // This release ships no fixed profile: there are no new defaults to put
        // the user's changes on, so the user's fixed profile (current profile,
        // recent files, profile names) is taken over whole, with its baseline.
        QDir().mkpath(installedProfiles);
        QFile::copy(earlierFixed, installedFixed);
        if (QFileInfo::exists(Join(earlierProfiles, kFixedCopyFile)))
            QFile::copy(Join(earlierProfiles, kFixedCopyFile), Join(installedProfiles, kFixedCopyFile));
        return;
    }
    // The constructor clears a patch left by an earlier run; otherwise the existence test below
    // could take it for the result of this comparison.
    const TemporaryFile patch(Join(earlierProfiles, kPatchFile));
    MakeSettingsPatch(earlierFixed, Join(earlierProfiles, kFixedCopyFile), patch.path());
    if (QFileInfo::exists(patch.path()))
        ApplySettingsPatch(installedFixed, patch.path());
}

// Copies the profiles that weren't current and merges the one that was. With "Work" current
// before, "Default" current in this release and another profile "Home", Home is copied whole;
// Work's changes are patched into Default's profile.xml, and the folder Default is then renamed to
// Work.
void ProfileMigrationImpl::MigrateProfiles(const QString& earlierProfiles, const QString& installedProfiles,
                                           const ProfileFolders& installed, const QString& earlierCurrent,
                                           const QString& installedCurrent)
{
    const QString earlierFolder =
        earlierCurrent.isEmpty() ? QString() : ProfileFolders::MakeProfileFolderName(earlierCurrent);
    for (const QString& folder : ProfileFolders::Subfolders(earlierProfiles)) {
        const QString source = Join(earlierProfiles, folder);
        // Without a known earlier current profile, every folder takes this branch and is copied.
        if (earlierFolder.isEmpty() || folder != earlierFolder) {
            const QString target = Join(installedProfiles, folder);
            QDir().mkpath(target);
            CopyFolderContents(source, target);
            continue;
        }

        // The profile that was current: the user's changes on top of this
        // release's default current profile, in a folder named after it.
        const QString installedFolder =
            installedCurrent.isEmpty() ? earlierFolder : ProfileFolders::MakeProfileFolderName(installedCurrent);
        if (!QFileInfo::exists(Join(Join(installedProfiles, installedFolder), kProfileFile))) {
            // No default of this release to merge into: the profile is taken over as it is.
            const QString copy = Join(installedProfiles, earlierFolder);
            QDir().mkpath(copy);
            CopyFolderContents(source, copy);
            continue;
        }
        // An empty path means the folder name was refused or the folder couldn't be made; this
        // profile is then left out and the loop goes on.
        const QString target = installed.GetProfileFilePath(0, installedFolder, false);
        if (target.isEmpty())
            continue;
        {
            // The patch lies in the earlier profiles folder under the same name the fixed
            // profile's step used, so each use must end before the next begins.
            const TemporaryFile patch(Join(earlierProfiles, kPatchFile));
            MakeSettingsPatch(Join(source, kProfileFile), Join(source, kProfileCopyFile), patch.path());
            if (QFileInfo::exists(patch.path()))
                ApplySettingsPatch(target, patch.path());
        }
        if (installedFolder != earlierFolder)
            QDir(installedProfiles).rename(installedFolder, earlierFolder); // an existing folder of that name stays
    }
}

void ProfileMigrationImpl::MigrateCustomizationFolder(const QString& earlier, const QString& installed)
{
    // Tested before the descent, so a missing model is reported once for the whole tree and not
    // for each sub-folder.
    if (!m_setup.changeSets) {
        if (QDir(earlier).exists())
            ReportNothingToMerge(earlier);
        return;
    }
    const QDir from(earlier);
    const QDir to(installed);
    if (!from.exists() || !to.exists())
        return;
    ForEachCommonSubfolder(from, to, [this](const QString& earlierSub, const QString& installedSub) {
        MigrateCustomizationFolder(earlierSub, installedSub);
    });
    for (const QFileInfo& file : from.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString baseline = Sibling(file, ".bak");
        const QString counterpart = to.filePath(file.fileName());
        // Without the ".bak" the user's changes can't be told from the shipped content, and
        // without a counterpart there is nothing to merge them into.
        if (!QFileInfo::exists(baseline) || !QFileInfo::exists(counterpart))
            continue;
        TemporaryFile changeSet(Sibling(file, ".patch"));
        if (!m_setup.changeSets->MergeGroup(file.filePath(), baseline, changeSet.path(), counterpart)) {
            // The user's changes stay where they are: the file, its ".bak" and the change set.
            changeSet.Keep();
            if (m_setup.messages)
                m_setup.messages->Report(
                    QStringLiteral(
                        "Your changes to %1 could not be carried over to the new release; they are kept in %2.")
                        .arg(QDir::toNativeSeparators(file.filePath()), QDir::toNativeSeparators(changeSet.path())));
        }
    }
}

// Unlike the customisation folders, this one isn't searched below its top level, and a workspace
// file that the new release lacks is copied over, even without a customisation model.
void ProfileMigrationImpl::MigrateWorkspaces(const QString& earlier, const QString& installed)
{
    const QDir from(earlier);
    if (!from.exists())
        return;
    QDir().mkpath(installed);
    const QDir to(installed);
    for (const QFileInfo& file : from.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString counterpart = to.filePath(file.fileName());
        if (!QFileInfo::exists(counterpart)) {
            QFile::copy(file.filePath(), counterpart);
            continue;
        }
        const QString baseline = Sibling(file, ".bak");
        if (!m_setup.changeSets) {
            ReportNothingToMerge(file.filePath());
            continue;
        }
        if (!QFileInfo::exists(baseline))
            continue;
        const TemporaryFile changeSet(Sibling(file, ".patch"));
        // MergeWorkspace returns no result, so the change set is removed here in any case.
        m_setup.changeSets->MergeWorkspace(file.filePath(), baseline, changeSet.path(), counterpart);
    }
}

// Needs no customisation model: the alias tables are read and merged here, so this step runs even
// when the customisation step can only report.
void ProfileMigrationImpl::MigrateAliasFolder(const QString& earlier, const QString& installed)
{
    const QDir from(earlier);
    const QDir to(installed);
    if (!from.exists() || !to.exists())
        return;
    ForEachCommonSubfolder(from, to, [this](const QString& earlierSub, const QString& installedSub) {
        MigrateAliasFolder(earlierSub, installedSub);
    });
    for (const QFileInfo& file : from.entryInfoList({QStringLiteral("*.xml")}, QDir::Files)) {
        const QString baseline = Sibling(file, ".bak");
        const QString counterpart = to.filePath(file.fileName());
        if (QFileInfo::exists(baseline) && QFileInfo::exists(counterpart))
            MergeAliasFile(counterpart, file.filePath(), baseline);
    }
}

// The user's changes win over the new release, and what the user left alone follows the new
// release. Take a baseline of A=ONE, B=TWO, C=THREE, an earlier file with A=ONE, B=FOUR, D=FIVE
// and a target with A=SIX, B=TWO, C=THREE. C is erased, B becomes FOUR, D is added, and A stays
// SIX because the user never changed it.
void ProfileMigrationImpl::MergeAliasFile(const QString& targetFile, const QString& earlierFile,
                                          const QString& baselineFile)
{
    AliasTable target;
    AliasTable earlier;
    AliasTable baseline;
    ReadAliasFile(targetFile, target); // keeps the target's baseline when it has none yet
    ReadAliasFile(earlierFile, earlier);
    ReadAliasFile(baselineFile, baseline);

    // An alias in the baseline but not in the earlier file was removed by the user, so it goes
    // from the target too.
    for (const auto& [alias, command] : baseline) {
        if (!earlier.count(alias))
            target.erase(alias);
    }
    for (const auto& [alias, command] : earlier) {
        const auto was = baseline.find(alias);
        // Only a new alias or a changed command is taken; copying an unchanged one would undo the
        // new release's own change to it.
        if (was == baseline.end() || was->second != command)
            target[alias] = command;
    }

    // A complete new file replaces the old one, or the old one stays.
    QSaveFile file(targetFile);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QXmlStreamWriter writer(&file);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    writer.writeStartElement(QStringLiteral("aliases"));
    for (const auto& [alias, command] : target) {
        writer.writeEmptyElement(QStringLiteral("record"));
        writer.writeAttribute(QStringLiteral("alias"), alias);
        writer.writeAttribute(QStringLiteral("command"), command);
    }
    writer.writeEndElement();
    // Without commit() QSaveFile drops what was written, and the target keeps its old content.
    if (!writer.hasError())
        file.commit();
}

void ProfileMigrationImpl::ReportNothingToMerge(const QString& what) const
{
    // Without the customisation model the user's menu, toolbar and workspace
    // changes cannot be read; the new release's files stay as shipped.
    qInfo().noquote()
        << QStringLiteral("Profile migration: nothing to merge for %1 (no customisation model).").arg(what);
}

// The order matters. The defaults come first because the later steps merge into the installed
// files and folders; the fixed profile precedes the profiles because it fills in the two current
// names.
void ProfileMigrationImpl::MigrateFromVersion(const QString& earlierVersion, const QString& installedVersion)
{
    if (earlierVersion.isEmpty() || installedVersion.isEmpty() || !m_setup.folders)
        return;
    const ProfileFolders installed = FoldersFor(installedVersion);
    const ProfileFolders& folders = *m_setup.folders;
    {
        // Brings this release's default folders into the per-user folder where missing.
        CZrSystemFilesImpl defaults(installed, m_setup.services);
        defaults.CompleteDefaults();
    }
    // GetVersionSubfolder only builds a path from the version it is given and creates nothing, so
    // the manager's folders serve for both releases, and each step checks for itself what exists.
    const QString earlierProfiles = folders.GetVersionSubfolder(earlierVersion, ProfileFolders::kProfilesFolderName);
    const QString installedProfiles =
        folders.GetVersionSubfolder(installedVersion, ProfileFolders::kProfilesFolderName);
    QString earlierCurrent;
    QString installedCurrent;
    MigrateFixedProfile(earlierProfiles, installedProfiles, earlierCurrent, installedCurrent);
    MigrateProfiles(earlierProfiles, installedProfiles, installed, earlierCurrent, installedCurrent);
    MigrateCustomizationFolder(folders.GetVersionSubfolder(earlierVersion, QStringLiteral("UI")),
                               folders.GetVersionSubfolder(installedVersion, QStringLiteral("UI")));
    MigrateAliasFolder(folders.GetVersionSubfolder(earlierVersion, QStringLiteral("Alias")),
                       folders.GetVersionSubfolder(installedVersion, QStringLiteral("Alias")));
    MigrateWorkspaces(folders.GetVersionSubfolder(earlierVersion, QStringLiteral("Workspace")),
                      folders.GetVersionSubfolder(installedVersion, QStringLiteral("Workspace")));
}

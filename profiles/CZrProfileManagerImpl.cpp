/*
 * Keeps a list of user profiles, one of which can be current, and one fixed profile, and carries
 * settings between them, their files and the registered reactors. Initialize has to succeed first:
 * it finds the version folder, loads the fixed profile, lists the user profiles and makes one
 * current; Terminate saves and releases them. The operations that take a name look it up through
 * FindProfileImpl and answer with a result code. Saving and loading run through SaveSequence and
 * LoadSequence, which treat the current profile differently from the others. The current profile
 * is held both here and in the shared context, and the two must change together.
 */
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/ProfileFolders.h"

#include "profiles/CZrProfileImpl.h"
#include "profiles/ProfileMessages.h"
#include "profiles/ProfileSeams.h"
#include "profiles/RecentFilesReactor.h"
#include "profiles/XmlSettingsFormat.h"
#include "shared/CZrPreferences.h"
#include "shared/CZrSystemFiles.h"

#include "platform/drawing/OdEditorImpl.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Kept untranslated because FindProfileImpl has to match this form as well as the translated one.
const char* const kUnnamedProfile = "<<unnamed profile>>";

QString ManagerText(const char* text)
{
    return QCoreApplication::translate("CZrProfileManagerImpl", text);
}

// Copies a folder tree, keeping every file that exists at the target already.
void CopyFolderKeepingExisting(const QString& from, const QString& to)
{
    const QDir source(from);
    QDir target(to);
    // A missing source or a target that cannot be made ends the copy without a report. Making "."
    // creates the target folder itself with its parents.
    if (!source.exists() || !target.mkpath(QStringLiteral(".")))
        return;
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString destination = target.filePath(entry.fileName());
        // A folder is entered even when it exists at the target, so a partly filled tree gains
        // just the files it lacks.
        if (entry.isDir())
            CopyFolderKeepingExisting(entry.filePath(), destination);
        else if (!QFileInfo::exists(destination))
            QFile::copy(entry.filePath(), destination);
    }
}

template <typename Notify>
void NotifyAll(const std::vector<CZrProfileManagerReactor*>& reactors, Notify notify)
{
    // The loop runs over a copy, so a reactor may add or remove reactors while it is being told.
    // One added in a round is first told in the next; one removed in a round is still called in it
    // and must stay alive until it ends.
    const std::vector<CZrProfileManagerReactor*> snapshot = reactors;
    for (CZrProfileManagerReactor* reactor : snapshot)
        notify(*reactor);
}

} // namespace

// The context is built from m_setup, not from the moved-from parameter, so m_setup must be
// declared before m_context in the class.
CZrProfileManagerImpl::CZrProfileManagerImpl(ProfileManagerSetup setup)
    : m_setup(std::move(setup)), m_context{ProfileFolders(m_setup.configFolder, m_setup.applicationName)}
{
    m_context.messages = m_setup.messages;
    m_context.userInterface = m_setup.userInterface;
    m_context.parts = m_setup.parts;
}

CZrProfileManagerImpl::~CZrProfileManagerImpl()
{
    // Profiles are saved by Terminate; what is left is only released.
    m_recentFilesReactor.reset();
    // The plain pointers are cleared before the profiles they point to are destroyed. The
    // recent-files reactor went first because it was built on the fixed profile's list.
    m_context.currentProfile = nullptr;
    m_currentProfile = nullptr;
    m_profiles.clear();
    m_context.fixedProfile = nullptr;
    m_fixedProfile.reset();
}

QString CZrProfileManagerImpl::UnnamedProfileName()
{
    return ManagerText(kUnnamedProfile);
}

void CZrProfileManagerImpl::Report(const QString& text) const
{
    // With no message receiver in the setup, the text goes to a temporary logging one, so callers
    // can report without checking.
    if (m_setup.messages)
        m_setup.messages->Report(text);
    else
        LoggingProfileMessages().Report(text);
}

std::unique_ptr<CZrProfileImpl> CZrProfileManagerImpl::MakeUserProfile()
{
    // The profile has no stores until it is named, so the caller must call SetName or
    // SetNameInFolder before using its settings. It is not listed yet either, and a caller that
    // fails midway can simply drop it. It keeps a reference to m_context.
    return std::make_unique<CZrProfileImpl>(m_context, QString(), false);
}

int CZrProfileManagerImpl::GetProfileNames(QStringList& names) const
{
    // Earlier content of the list is dropped. The fixed profile is not among the names, and the
    // order is that of m_profiles.
    names.clear();
    for (const auto& profile : m_profiles)
        names.append(profile->GetName());
    return static_cast<int>(names.size());
}

// Compares the name of the main store, which is the folder name, and not the display name. That is
// how callers notice that a new name would land on files another profile already uses.
CZrProfileImpl* CZrProfileManagerImpl::FindProfileByFolder(const QString& folderName) const
{
    for (const auto& profile : m_profiles) {
        const CZrSettingsImpl* store = profile->GetMainStore();
        if (store && store->GetName().compare(folderName, Qt::CaseInsensitive) == 0)
            return profile.get();
    }
    return nullptr;
}

CZrProfileImpl* CZrProfileManagerImpl::FindProfileImpl(const QString& name) const
{
    auto find = [this](const QString& wanted) -> CZrProfileImpl* {
        for (const auto& profile : m_profiles) {
            if (profile->GetName().compare(wanted, Qt::CaseInsensitive) == 0)
                return profile.get();
        }
        return nullptr;
    };
    // The name as given wins; the other form of the first-run name is tried only when no profile
    // carries it.
    if (CZrProfileImpl* found = find(name))
        return found;
    // The first-run profile may be known by its translated or its untranslated name.
    if (name.compare(UnnamedProfileName(), Qt::CaseInsensitive) == 0)
        return find(QString::fromLatin1(kUnnamedProfile));
    if (name.compare(QLatin1String(kUnnamedProfile), Qt::CaseInsensitive) == 0)
        return find(UnnamedProfileName());
    return nullptr;
}

CZrProfile* CZrProfileManagerImpl::FindProfile(const QString& name) const
{
    return FindProfileImpl(name);
}

CZrProfile* CZrProfileManagerImpl::GetCurrentProfile() const
{
    return m_currentProfile;
}

CZrProfile* CZrProfileManagerImpl::GetFixedProfile() const
{
    return m_fixedProfile.get();
}

void CZrProfileManagerImpl::AddReactor(CZrProfileManagerReactor* reactor)
{
    // Null and repeated registrations are ignored, so a reactor is called once per round however
    // often it was added.
    if (reactor && std::find(m_reactors.begin(), m_reactors.end(), reactor) == m_reactors.end())
        m_reactors.push_back(reactor);
}

void CZrProfileManagerImpl::RemoveReactor(CZrProfileManagerReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

void CZrProfileManagerImpl::SaveSequence(CZrProfileImpl& profile)
{
    // The profile writes its own content first, then variables and reactors add theirs to the same
    // settings. Without settings nobody is told. Callers that need the result on disk at once
    // follow with CommitStores or Sync.
    CZrSettingsImpl* settings = profile.SaveToSettings();
    if (!settings)
        return;
    const QString name = profile.GetName();
    // The running variables belong to the current profile, so they are written to no other
    // profile's settings.
    if (&profile == m_currentProfile) {
        if (m_setup.variables)
            m_setup.variables->SaveVariables(*settings);
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.CurrentProfileSaving(name, *settings); });
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.CurrentProfileSaved(name); });
    } else {
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileSaving(name, *settings); });
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileSaved(name); });
    }
}

// Mirrors SaveSequence: the profile reads its own content before the variables and reactors read
// theirs. Without settings it stops and no reactor is notified.
void CZrProfileManagerImpl::LoadSequence(CZrProfileImpl& profile)
{
    CZrSettingsImpl* settings = profile.LoadFromSettings();
    if (!settings)
        return;
    const QString name = profile.GetName();
    // Loading a profile that is not current must leave the running variables alone, so which
    // branch runs depends on m_currentProfile being set before the call.
    if (&profile == m_currentProfile) {
        if (m_setup.variables)
            m_setup.variables->LoadVariables(*settings);
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.CurrentProfileLoading(name, *settings); });
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.CurrentProfileLoaded(name); });
    } else {
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileLoading(name, *settings); });
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileLoaded(name); });
    }
}

int CZrProfileManagerImpl::SetActiveProfile(const QString& name)
{
    CZrProfileImpl* profile = FindProfileImpl(name);
    if (!profile)
        return kProfileNotApplicable;
    return MakeCurrent(profile);
}

int CZrProfileManagerImpl::SetCurrentProfile(CZrProfile* profile)
{
    // Null is a valid request and leaves no profile current.
    if (!profile)
        return MakeCurrent(nullptr);
    // The pointer is only compared with the listed profiles, so the fixed profile, or one that is
    // no longer listed, is answered with kProfileNotApplicable.
    auto it = std::find_if(m_profiles.begin(), m_profiles.end(), [&](const auto& p) { return p.get() == profile; });
    if (it == m_profiles.end())
        return kProfileNotApplicable;
    return MakeCurrent(it->get());
}

// Saves and leaves the old profile, switches both pointers, then loads the new one. Null only
// leaves. There is no shortcut for the profile that is already current: it is saved and loaded
// again.
int CZrProfileManagerImpl::MakeCurrent(CZrProfileImpl* profile)
{
    const bool hadCurrent = m_currentProfile != nullptr;
    QString oldMenuFile;
    QString newMenuFile;
    if (CZrProfileImpl* leaving = m_currentProfile) {
        // Must run while m_currentProfile still names the profile being left; otherwise
        // SaveSequence would take it for a non-current one and its variables would not be saved.
        SaveSequence(*leaving);
        // Switching profiles is a natural point to put the one left on disk.
        leaving->CommitStores();
        oldMenuFile = leaving->GetSystemFiles()->GetMenuFile();
        const QString name = leaving->GetName();
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileDeactivated(name); });
    }

    // Both pointers change before LoadSequence, which loads the variables and sends the
    // current-profile notices only for the profile found here.
    m_currentProfile = profile;
    m_context.currentProfile = profile;

    if (profile) {
        newMenuFile = profile->GetSystemFiles()->GetMenuFile();
        LoadSequence(*profile);
        const QString name = profile->GetName();
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileActivated(name); });
        profile->GetSystemFiles()->CompleteDefaults();
        profile->ReloadAliases();
    }

    // Needs two known and different menu files. At the first activation the old name is empty and
    // when the last profile is left the new one is, so neither reloads the user interface.
    if (!oldMenuFile.isEmpty() && !newMenuFile.isEmpty() && oldMenuFile != newMenuFile && m_context.userInterface)
        m_context.userInterface->ReloadUserInterface(true);
    // Applies only to a switch from one profile to another, not to the first activation at start.
    if (hadCurrent && profile)
        profile->GetPreferences()->ApplyDisplayPreferences();
    return kProfileOk;
}

int CZrProfileManagerImpl::SaveProfile(const QString& name)
{
    CZrProfileImpl* profile = FindProfileImpl(name);
    if (!profile)
        return kProfileNotFound;
    SaveSequence(*profile);
    profile->CommitStores();
    return kProfileOk;
}

int CZrProfileManagerImpl::CopyProfile(const QString& newName, const QString& sourceName, const QString& description)
{
    // The check is made on the folder name derived from the new name, since that is what has to
    // exist on disk.
    if (!ProfileFolders::IsAcceptableProfileName(ProfileFolders::MakeProfileFolderName(newName)))
        return kProfileInvalidInput;
    CZrProfileImpl* source = FindProfileImpl(sourceName);
    if (!source)
        return kProfileNotFound;

    // A profile that already has the new name is the target, and its content is replaced.
    CZrProfileImpl* target = FindProfileImpl(newName);
    if (!target) {
        // Different names can give one folder ("A/B" and "A:B"): a new name must
        // never land on another profile's files. The source's own folder is a
        // change of its name.
        CZrProfileImpl* owner = FindProfileByFolder(ProfileFolders::MakeProfileFolderName(newName));
        if (owner && owner != source)
            return kProfileInvalidInput;
        // Here the owner is either null, which means a new profile is made, or the source itself,
        // which then gets the new name in its own folder.
        target = owner;
    }
    std::unique_ptr<CZrProfileImpl> made;
    if (!target) {
        made = MakeUserProfile();
        made->SetName(newName);
        target = made.get();
    } else if (target == m_currentProfile) {
        // The current profile may be a target only when it is also the source; another profile's
        // content is never copied over it.
        if (target != source)
            return kProfileIsCurrent;
        target->SetDescription(description);
    }

    // Saved first so that the copy takes the source as it is now and not as it was last stored.
    SaveSequence(*source);
    if (!target->CopyFrom(*source)) {
        // The new profile is dropped without being listed, so the fixed profile must not keep a
        // display name for its folder.
        if (made && m_fixedProfile)
            m_fixedProfile->RemoveProfileDisplayName(ProfileFolders::MakeProfileFolderName(newName));
        return kProfileFileStepFailed;
    }
    // For a change of name within the same folder, this is the step that gives the source its new
    // name.
    target->SetName(newName);
    target->SetDescription(description);
    if (made)
        m_profiles.push_back(std::move(made));
    SaveSequence(*target);
    target->CommitStores();
    return kProfileOk;
}

// Copies under the new name, then deletes the old profile unless both are the same one. Renaming
// "Plan" to "plan" finds the same profile, because names compare without regard to case; after the
// copy the new name still leads to it and nothing is deleted.
int CZrProfileManagerImpl::RenameProfile(const QString& newName, const QString& oldName, const QString& description)
{
    CZrProfileImpl* old = FindProfileImpl(oldName);
    const bool wasCurrent = old && old == m_currentProfile;
    const int copied = CopyProfile(newName, oldName, description);
    if (copied != kProfileOk)
        return copied;
    // DeleteProfile refuses the current profile, so the new one has to take over before the old
    // one can go.
    if (wasCurrent)
        SetActiveProfile(newName);
    // A new name in the same folder renamed the profile in place.
    if (FindProfileImpl(newName) == old)
        return kProfileOk;
    return DeleteProfile(oldName);
}

int CZrProfileManagerImpl::DeleteProfile(const QString& name)
{
    CZrProfileImpl* profile = FindProfileImpl(name);
    if (!profile)
        return kProfileNotFound;
    if (profile == m_currentProfile)
        return kProfileIsCurrent;

    // The files go first: when they cannot, the profile stays listed and whole.
    const QString folderName = profile->GetMainStore() ? profile->GetMainStore()->GetName() : QString();
    if (!profile->RemoveFiles())
        return kProfileFileStepFailed;
    auto it = std::find_if(m_profiles.begin(), m_profiles.end(), [&](const auto& p) { return p.get() == profile; });
    if (it != m_profiles.end())
        m_profiles.erase(it);
    // Uses the folder name taken earlier, because the profile and its store are already destroyed
    // here.
    if (m_fixedProfile && !folderName.isEmpty())
        m_fixedProfile->RemoveProfileDisplayName(folderName);
    return kProfileOk;
}

// Puts the profile back to the state in its copy file. The notice before the reset goes out even
// if the restore then fails; the notice after it is sent only on success.
int CZrProfileManagerImpl::ResetProfile(const QString& name)
{
    CZrProfileImpl* profile = FindProfileImpl(name);
    if (!profile)
        return kProfileNotFound;
    const bool isCurrent = profile == m_currentProfile;
    const QString profileName = profile->GetName();
    if (isCurrent)
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.CurrentProfileWillReset(profileName); });
    else
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileWillReset(profileName); });
    if (!profile->RestoreFromCopy())
        return kProfileFileStepFailed;
    if (isCurrent)
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.CurrentProfileReset(profileName); });
    else {
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileReset(profileName); });
        if (m_currentProfile)
            m_currentProfile->GetSystemFiles()->CompleteDefaults();
    }
    return kProfileOk;
}

int CZrProfileManagerImpl::ExportProfile(const QString& name, const QString& fileName)
{
    CZrProfileImpl* profile = FindProfileImpl(name);
    if (!profile)
        return kProfileInvalidInput;
    SaveSequence(*profile);
    // Checked after the save, so a call without a file name still saves the profile.
    if (fileName.isEmpty())
        return kProfileNoFileName;
    // The file is copied from disk, so what was just saved must be there.
    CZrSettingsImpl* store = profile->GetMainStore();
    if (!store || !store->Sync())
        return kProfileCannotOpenFile;

    QFile source(store->GetFilePath());
    if (!source.open(QIODevice::ReadOnly))
        return kProfileCannotOpenFile;
    const QByteArray bytes = source.readAll();
    source.close();
    // QSaveFile replaces the target only on commit, so an existing file stays as it was when
    // writing fails.
    QSaveFile target(fileName);
    if (!target.open(QIODevice::WriteOnly))
        return kProfileCannotOpenFile;
    // A short write counts as a failure, and commit is then not reached.
    if (target.write(bytes) != bytes.size() || !target.commit())
        return kProfileCannotOpenFile;
    return kProfileOk;
}

// Checks the name and the file, writes the bytes into the profile's folder, and only then binds a
// profile to them and loads it. A new profile joins the list as the last step.
int CZrProfileManagerImpl::ImportProfile(const QString& name, const QString& fileName, const QString& description,
                                         bool includePathInfo)
{
    const QString folderName = ProfileFolders::MakeProfileFolderName(name);
    if (!ProfileFolders::IsAcceptableProfileName(folderName))
        return kProfileInvalidInput;
    CZrProfileImpl* existing = FindProfileImpl(name);
    // The current profile's file is not replaced while the profile is in use; the caller has to
    // switch away first.
    if (existing && existing == m_currentProfile)
        return kProfileIsCurrent;
    // Another profile's folder is never written over by a name that maps to it.
    if (CZrProfileImpl* owner = FindProfileByFolder(folderName); owner && owner != existing)
        return kProfileInvalidInput;

    // Read and check the file before anything is created, so a bad file leaves nothing behind.
    QFile source(fileName);
    if (fileName.isEmpty() || !source.open(QIODevice::ReadOnly))
        return kProfileCannotOpenFile;
    const QByteArray bytes = source.readAll();
    source.close();
    {
        // Parses the bytes already in memory, so what is checked is exactly what is written below.
        // The keys are thrown away; only success matters.
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        SettingsKeyMap keys;
        if (!ReadXmlFile(buffer, keys)) {
            Report(ManagerText("The file %1 is not a profile file; nothing was imported.").arg(fileName));
            return kProfileCannotOpenFile;
        }
    }

    if (existing)
        existing->CommitStores(); // its pending changes must not land on the imported file
    const QString profilesFolder = m_context.folders.GetProfilesFolder(0, true);
    // Noted before the target path is requested, so that a failed write removes only a folder that
    // was not there before.
    const bool folderExisted = !profilesFolder.isEmpty() && QDir(profilesFolder).exists(folderName);
    const QString targetPath = m_context.folders.GetProfileFilePath(0, folderName, false);
    if (targetPath.isEmpty())
        return kProfileCannotOpenFile;
    QSaveFile target(targetPath);
    if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.commit()) {
        // rmdir removes only an empty folder, so nothing inside it can be lost.
        if (!folderExisted)
            QDir(profilesFolder).rmdir(folderName);
        return kProfileCannotOpenFile;
    }

    std::unique_ptr<CZrProfileImpl> made;
    CZrProfileImpl* profile = existing;
    if (!profile) {
        made = MakeUserProfile();
        profile = made.get();
    }
    // Binds the profile to the file just written, which LoadSequence then reads.
    profile->SetName(name);
    profile->SetIncludePathInfo(includePathInfo);
    LoadSequence(*profile);
    // Set again after the load so that the requested name stands, whatever the load brought with
    // it.
    profile->SetName(name);
    profile->SetDescription(description);
    profile->GetSystemFiles()->CompleteDefaults();
    // Makes the imported state the baseline, so a later ResetProfile returns to it.
    profile->SaveToCopy();
    SaveSequence(*profile);
    profile->CommitStores();
    if (made)
        m_profiles.push_back(std::move(made));
    return kProfileOk;
}

QString CZrProfileManagerImpl::DefaultFilesFolder() const
{
    const QString programFolder =
        m_setup.programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_setup.programFolder;
    // With a program folder of "/opt/app/bin" the result is "/opt/app/Default Files": cleanPath
    // removes the ".." together with the folder before it.
    return QDir::cleanPath(programFolder + QStringLiteral("/../Default Files"));
}

// Gives an empty text when the file is missing or holds no version, and Initialize takes that as a
// reason to stop.
QString CZrProfileManagerImpl::ReadInstalledVersion() const
{
    const QString path = QDir(DefaultFilesFolder()).filePath(QStringLiteral("version.xml"));
    if (!QFileInfo(path).isFile())
        return {};
    ProfileMessages* messages = m_setup.messages;
    // Declared before the store so that it outlives it; the store is given its address when the
    // setup has no message receiver.
    LoggingProfileMessages log;
    const auto store = CZrSettingsImpl::OnFile(path, messages ? messages : &log);
    const QString version = store->GetValue<QString>(QStringLiteral("Product"), QStringLiteral("version"));
    store->Detach(); // the installation's file is only read
    return version.trimmed();
}

// Fills m_profiles from the folders on disk, and sets currentName when there are no folders or
// when none was recorded. The fixed profile must be loaded already, as it supplies the display
// names and stores the choice.
void CZrProfileManagerImpl::FindUserProfiles(const QString& profilesFolder, const QStringList& folders,
                                             QString& currentName)
{
    // Without any folder, a single first-run profile is made and recorded as the current one.
    if (folders.isEmpty()) {
        auto profile = MakeUserProfile();
        profile->SetName(UnnamedProfileName());
        currentName = profile->GetName();
        m_fixedProfile->GetMainStore()->SetValue(CZrProfileImpl::kVariablesGroup, CZrProfileImpl::kCurrentProfileKey,
                                                 currentName);
        m_profiles.push_back(std::move(profile));
        return;
    }

    for (const QString& folder : folders) {
        auto profile = MakeUserProfile();
        const QString displayName = m_fixedProfile->GetProfileDisplayName(folder.toLower());
        // Without a display name the folder name serves for now, so that the profile has a store
        // to read its real name from. A refused folder is reported and skipped; the others still
        // load.
        if (!profile->SetNameInFolder(displayName.isEmpty() ? folder : displayName, folder)) {
            Report(ManagerText("The profile folder %1 is not used: its name cannot name a profile.")
                       .arg(QDir(profilesFolder).filePath(folder)));
            continue;
        }
        if (displayName.isEmpty()) {
            // Not in the table: the profile's own file names it.
            profile->LoadFromSettings();
            const QString stored =
                profile->GetMainStore()->GetValue<QString>(QStringLiteral("profile"), QStringLiteral("name"));
            // Binds to the same folder again, so the stored name changes only what the profile is
            // called. An empty one leaves the folder name in use.
            if (!stored.isEmpty())
                profile->SetNameInFolder(stored, folder);
        }
        m_profiles.push_back(std::move(profile));
    }
    if (currentName.isEmpty() && !m_profiles.empty()) {
        currentName = m_profiles.front()->GetName();
        m_fixedProfile->GetMainStore()->SetValue(CZrProfileImpl::kVariablesGroup, CZrProfileImpl::kCurrentProfileKey,
                                                 currentName);
    }
}

// The order matters: version, folders, fixed profile, user profiles, current profile, then the
// recent-file list. It returns false only before any profile exists, when the version or the
// profiles folder is not available.
bool CZrProfileManagerImpl::Initialize()
{
    const QString version = ReadInstalledVersion();
    if (version.isEmpty()) {
        Report(ManagerText("The installed version could not be read from %1. The program cannot keep its settings "
                           "without it and will close.")
                   .arg(QDir::toNativeSeparators(QDir(DefaultFilesFolder()).filePath(QStringLiteral("version.xml")))));
        return false;
    }
    // The folder paths asked for below depend on this version, so it must be set before the first
    // of them.
    m_context.folders.SetVersionFolderName(version);
    ProfileMigration::EarlierRelease earlier;
    if (m_setup.migration)
        earlier = m_setup.migration->DetectPreviousVersion(version);

    const QString profilesFolder = m_context.folders.GetProfilesFolder(0, true);
    if (profilesFolder.isEmpty()) {
        Report(ManagerText("The profiles folder of this release could not be made below %1.")
                   .arg(m_context.folders.GetUserAppDataPath(0, false, false, false)));
        return false;
    }
    // The profiles' folders, listed again below only where the defaults or an
    // earlier release's profiles were copied in.
    QStringList profileFolders = ProfileFolders::Subfolders(profilesFolder);
    bool foldersChanged = false;
    // An empty profiles folder means there is nothing to work with yet, so the installed default
    // profiles are copied in.
    if (profileFolders.isEmpty()) {
        CopyFolderKeepingExisting(QDir(DefaultFilesFolder()).filePath(QStringLiteral("Profiles")), profilesFolder);
        if (m_setup.migration)
            m_setup.migration->PrepareDefaultProfiles(
                m_context.folders.GetVersionSubfolder(version, QStringLiteral("Profiles")));
        foldersChanged = true;
    }
    // Migration needs a detected earlier version that still has the fixed profile's copy file in
    // its Profiles folder. It runs after the defaults were copied in.
    if (earlier.migrate && m_setup.migration && !earlier.version.isEmpty() &&
        QFileInfo::exists(QDir(m_context.folders.GetVersionSubfolder(earlier.version, QStringLiteral("Profiles")))
                              .filePath(QStringLiteral("profile_fixed_copy.xml")))) {
        m_setup.migration->MigrateFromVersion(earlier.version, version);
        foldersChanged = true;
    }
    if (foldersChanged)
        profileFolders = ProfileFolders::Subfolders(profilesFolder);

    m_fixedProfile = std::make_unique<CZrProfileImpl>(m_context, QString(), true);
    // User profiles reach the fixed profile through the context, so it is set before any of them
    // is made.
    m_context.fixedProfile = m_fixedProfile.get();
    m_fixedProfile->SetName(QStringLiteral("fixed"));
    m_fixedProfile->LoadFromSettings();
    QString currentName = m_fixedProfile->GetMainStore()->GetValue<QString>(CZrProfileImpl::kVariablesGroup,
                                                                            CZrProfileImpl::kCurrentProfileKey);

    // Filled only while empty. If an earlier release was detected its version is recorded,
    // otherwise the installed one; later starts leave the value alone.
    if (m_context.folders.GetPrevUserVersion().isEmpty())
        m_context.folders.SetPrevUserVersion(earlier.version.isEmpty() ? version : earlier.version);

    FindUserProfiles(profilesFolder, profileFolders, currentName);
    if (m_profiles.empty()) {
        // Every folder was refused: the user still gets a profile to work in.
        auto profile = MakeUserProfile();
        profile->SetName(UnnamedProfileName());
        currentName = profile->GetName();
        m_profiles.push_back(std::move(profile));
    }

    // A start-up name overrides the recorded one only if such a profile exists; otherwise the
    // recorded choice stands.
    if (!m_setup.startupProfileName.isEmpty() && FindProfileImpl(m_setup.startupProfileName))
        currentName = m_setup.startupProfileName;
    // A recorded name may belong to a profile that is gone; the first listed one is then used. The
    // list cannot be empty here, so m_currentProfile is set afterwards.
    if (FindProfileImpl(currentName))
        SetActiveProfile(currentName);
    else
        MakeCurrent(m_profiles.front().get());

    m_currentProfile->GetSystemFiles()->FillSmartNewTemplate();
    for (const auto& profile : m_profiles) {
        // The current profile was already loaded by MakeCurrent; a second load would repeat its
        // notices.
        if (profile.get() != m_currentProfile)
            LoadSequence(*profile);
    }

    m_recentFilesReactor = std::make_unique<RecentFilesReactor>(m_fixedProfile->RecentFilesList());
    // Holds the registered editor until Attach has returned; it is fetched only when the setup
    // names no editor.
    OdEditorPtr registeredEditor;
    OdEditor* editor = m_setup.editor;
    if (!editor) {
        registeredEditor = odedEditor();
        editor = registeredEditor.get();
    }
    m_recentFilesReactor->Attach(m_setup.documentManager, editor);
    return true;
}

int CZrProfileManagerImpl::Terminate()
{
    // The fixed profile is saved while the recent-files reactor and the current profile are still
    // in place. If Initialize never made one, this step and its notices are skipped.
    CZrSettingsImpl* fixedSettings = m_fixedProfile ? m_fixedProfile->SaveToSettings() : nullptr;
    m_recentFilesReactor.reset(); // detaches from the document manager and the editor
    if (fixedSettings) {
        // An empty name in these notices stands for the fixed profile.
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileSaving(QString(), *fixedSettings); });
        NotifyAll(m_reactors, [&](CZrProfileManagerReactor& r) { r.ProfileSaved(QString()); });
    }
    // Saves the current profile with its variables and writes it to disk before the loop below
    // releases it.
    MakeCurrent(nullptr);
    m_context.fixedProfile = nullptr;
    m_fixedProfile.reset();

    const int released = static_cast<int>(m_profiles.size());
    for (auto& profile : m_profiles) {
        // No profile is current any more, so each one gets the plain saving notices, including the
        // one that was current until now.
        SaveSequence(*profile);
        profile.reset();
    }
    m_profiles.clear();
    return released;
}

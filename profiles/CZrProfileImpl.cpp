/*
 * Keeps one profile: its name, description, preferences and system files, and two settings stores
 * behind them, a main store and a copy that serves as baseline. WriteTo and ReadFrom work on
 * whichever store they are passed, so both hold the same layout. The fixed profile differs from
 * ordinary ones: it holds what concerns the program as a whole, such as recent files, profile
 * display names and which profile is current. Renaming an ordinary profile deletes its stores and
 * opens new ones, so store pointers must not be kept across it. SaveToSettings fills the main
 * store, and CommitStores then writes it to its file.
 */
#include "profiles/CZrProfileImpl.h"

#include "profiles/CZrSystemFilesImpl.h"
#include "profiles/EmptyProfileParts.h"
#include "profiles/ProfileContext.h"
#include "profiles/ProfileMessages.h"
#include "profiles/ProfileSeams.h"
#include "profiles/SettingsPatch.h"
#include "shared/EntriesWithSuffixes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const QString kProfileGroup = QStringLiteral("profile");
const QString kNameKey = QStringLiteral("name");
const QString kDescriptionKey = QStringLiteral("description");
const QString kWorkspaceGroup = QStringLiteral("Current Workspace");
const QString kWorkspaceKey = QStringLiteral("Workspace Name");
const QString kProfileNamesGroup = QStringLiteral("profile_names");
const QString kPrevVersionGroup = QStringLiteral("prev_user_version");
const QString kVersionKey = QStringLiteral("version");

// Strips one character from both ends and leaves it inside, so "  a b " without spaces gives "a
// b". Text made of that character alone gives the empty string.
QString TrimmedOf(QString text, QChar c)
{
    qsizetype start = 0;
    while (start < text.size() && text[start] == c)
        ++start;
    qsizetype end = text.size();
    while (end > start && text[end - 1] == c)
        --end;
    return text.mid(start, end - start);
}

QString Translate(const char* text)
{
    return QCoreApplication::translate("CZrProfileImpl", text);
}

} // namespace

// An ordinary profile built without a name has no stores until SetName makes them; until then
// saving and loading return null.
CZrProfileImpl::CZrProfileImpl(ProfileContext& context, const QString& name, bool fixed)
    : m_context(context), m_fixed(fixed)
{
    MakeParts();
    if (fixed || !name.isEmpty())
        MakeStores(name);
}

CZrProfileImpl::~CZrProfileImpl() = default;

// Missing parts, or a factory that returns null, are replaced by empty ones, so the rest of the
// class can use m_preferences and m_systemFiles without testing them.
void CZrProfileImpl::MakeParts()
{
    if (m_context.parts) {
        m_preferences = m_context.parts->MakePreferences(*this);
        m_systemFiles = m_context.parts->MakeSystemFiles(*this);
    }
    if (!m_preferences)
        m_preferences = std::make_unique<EmptyPreferences>();
    if (!m_systemFiles)
        m_systemFiles = std::make_unique<EmptySystemFiles>();
    // The folder is worked out at each request, because the main store is made after the parts and
    // is replaced on a rename. The answer is empty until the folder exists.
    if (auto* files = dynamic_cast<CZrSystemFilesImpl*>(m_systemFiles.get()))
        files->SetProfileDataFolderSource([this] {
            // The folder of the profile's main file; it exists once the profile has been saved.
            const QString file = m_mainStore ? m_mainStore->GetFilePath() : QString();
            const QFileInfo folder(QFileInfo(file).absolutePath());
            return !file.isEmpty() && folder.isDir() ? QDir::toNativeSeparators(folder.absoluteFilePath()) : QString();
        });
}

// Opens the main store now but just notes the name for the copy. A fresh pair may be restored from
// its copy once more, hence the cleared flag.
void CZrProfileImpl::MakeStores(const QString& storeName)
{
    m_mainStore = std::make_unique<CZrSettingsImpl>(0, storeName, false, &m_context.folders, m_context.messages);
    m_copyStore.reset();
    m_copyStoreName = storeName;
    m_hasCopyStore = true;
    m_restoredFromCopy = false;
}

// Creates the copy store at the first request, so a profile that does not need its baseline does
// not open it.
CZrSettingsImpl* CZrProfileImpl::GetCopyStore()
{
    if (!m_copyStore && m_hasCopyStore)
        m_copyStore =
            std::make_unique<CZrSettingsImpl>(0, m_copyStoreName, true, &m_context.folders, m_context.messages);
    return m_copyStore.get();
}

CZrRecentFiles* CZrProfileImpl::GetRecentFiles()
{
    return m_fixed ? &m_recentFiles : nullptr;
}

bool CZrProfileImpl::IsCurrent() const
{
    return m_context.currentProfile == this;
}

QString CZrProfileImpl::MenuFile() const
{
    return m_systemFiles->GetMenuFile();
}

bool CZrProfileImpl::SetName(const QString& name)
{
    return SetNameInFolder(name, m_fixed ? QString() : ProfileFolders::MakeProfileFolderName(name));
}

bool CZrProfileImpl::SetNameInFolder(const QString& name, const QString& folder)
{
    // Tested before the stores are touched, so a refused name leaves the profile as it was.
    if (!m_fixed && !ProfileFolders::IsAcceptableProfileName(folder))
        return false;
    // The fixed profile's one file does not follow its name: the store made
    // with the profile stays, with no second read of the same file.
    if (m_fixed && m_mainStore && m_mainStore->GetName() == folder) {
        m_name = name;
        return true;
    }

    QString oldFolder;
    if (!m_fixed && m_mainStore && m_mainStore->GetLocationKind() == 0 &&
        !QFileInfo(m_mainStore->GetName()).isAbsolute())
        oldFolder = m_mainStore->GetName();
    // Deleting the stores writes their pending changes to the old files.
    m_mainStore.reset();
    m_copyStore.reset();
    m_hasCopyStore = false;

    // Renaming to a name that differs only in case keeps the one profile: on a
    // file system that tells case apart its folder must follow the name.
    if (!oldFolder.isEmpty() && oldFolder != folder && oldFolder.compare(folder, Qt::CaseInsensitive) == 0) {
        QDir profiles(m_context.folders.GetProfilesFolder(0, false));
        // From "Site" to "site": where case counts, "site" does not exist yet and the folder is
        // renamed. Where it does not count, the folder is already found under the new name and
        // nothing is done.
        if (!profiles.path().isEmpty() && profiles.exists(oldFolder) && !profiles.exists(folder))
            profiles.rename(oldFolder, folder);
    }

    // Must follow the rename, or the new main store would look for its file in a folder that is
    // not there yet.
    MakeStores(folder);
    m_name = name;
    if (!m_fixed && m_context.fixedProfile && m_context.fixedProfile != this)
        m_context.fixedProfile->SetProfileDisplayName(folder, name);
    return true;
}

void CZrProfileImpl::WriteTo(CZrSettingsImpl& settings)
{
    settings.SetValue(kProfileGroup, kDescriptionKey, m_description);
    settings.SetValue(kProfileGroup, kNameKey, m_name);
    if (!m_fixed) {
        if (!m_currentWorkspaceName.isEmpty())
            settings.SetValue(kWorkspaceGroup, kWorkspaceKey, m_currentWorkspaceName);
        m_preferences->SaveAll(settings);
        m_systemFiles->Save(settings);
        // The live windows belong to the current profile; another profile saved at this moment
        // must not receive their state.
        if (IsCurrent() && m_context.userInterface) {
            m_context.userInterface->SaveDocumentWindowGeometry();
            m_context.userInterface->SaveState(settings);
            m_context.userInterface->SaveLayout(settings, MenuFile());
        }
        return;
    }

    // The table is written whole so that names of deleted profiles leave the file too.
    settings.RemoveGroup(kProfileNamesGroup);
    for (const auto& [folder, displayName] : m_profileDisplayNames)
        settings.SetValue(kProfileNamesGroup, folder, displayName);
    m_recentFiles.SaveToSettings(settings);
    settings.SetValue(kVariablesGroup, kCurrentProfileKey,
                      m_context.currentProfile ? m_context.currentProfile->GetName() : QString());
    settings.SetValue(kPrevVersionGroup, kVersionKey, m_context.folders.GetPrevUserVersion());
}

void CZrProfileImpl::ReadFrom(CZrSettingsImpl& settings)
{
    if (settings.HasKey(kProfileGroup, kNameKey)) {
        const QString name = settings.GetValue<QString>(kProfileGroup, kNameKey);
        if (!name.isEmpty())
            m_name = name;
    }
    if (settings.HasKey(kProfileGroup, kDescriptionKey))
        m_description = settings.GetValue<QString>(kProfileGroup, kDescriptionKey);
    // Serves one read: the groups are removed from the store itself before the reads below, and
    // the flag is then set back.
    if (!m_includePathInfo) {
        settings.RemoveGroup(QStringLiteral("files"));
        settings.RemoveGroup(QStringLiteral("current workspace"));
        m_includePathInfo = true;
    }

    if (m_fixed) {
        for (const QString& folder : settings.GetChildKeys(kProfileNamesGroup))
            SetProfileDisplayName(folder, settings.GetValue<QString>(kProfileNamesGroup, folder));
        m_recentFiles.LoadFromSettings(settings);
        m_context.folders.SetPrevUserVersion(settings.GetValue<QString>(kPrevVersionGroup, kVersionKey));
        return;
    }

    if (settings.HasKey(kWorkspaceGroup, kWorkspaceKey))
        m_currentWorkspaceName = settings.GetValue<QString>(kWorkspaceGroup, kWorkspaceKey);
    if (IsCurrent() && m_context.userInterface) {
        m_context.userInterface->LoadState(settings);
        m_context.userInterface->LoadLayout(settings, MenuFile());
        m_context.userInterface->RestoreDocumentWindowGeometry();
    }
    m_preferences->LoadAll(settings);
    m_systemFiles->Load(settings);
    // Comes last because the paths are taken from the preferences just loaded; asked for before
    // LoadAll, they would be those of the previous state.
    m_systemFiles->SetAdditionalSupportPaths(m_preferences->GetAdditionalSupportPaths());
}

CZrSettingsImpl* CZrProfileImpl::SaveToSettings()
{
    if (!m_mainStore)
        return nullptr;
    WriteTo(*m_mainStore);
    CZrSettingsImpl* copy = m_fixed ? nullptr : GetCopyStore();
    // An existing copy file is left alone, so the first save of a profile sets its baseline.
    // SaveToCopy replaces it regardless.
    if (copy && !QFileInfo::exists(copy->GetFilePath())) {
        // The baseline is written once and at once: later saves must not change it.
        WriteTo(*copy);
        copy->Sync();
    }
    return m_mainStore.get();
}

bool CZrProfileImpl::SaveToCopy()
{
    CZrSettingsImpl* copy = GetCopyStore();
    if (!copy)
        return false;
    WriteTo(*copy);
    return copy->Sync();
}

CZrSettingsImpl* CZrProfileImpl::LoadFromSettings()
{
    if (!m_mainStore)
        return nullptr;
    // GetCopyStore stands before the uses of m_copyStore because it creates that store. The flag
    // keeps a second load from copying the baseline over changes made since, and the path test
    // keeps a file from being copied onto itself.
    if (m_mainStore->ReadFailed() && !m_restoredFromCopy && GetCopyStore() && !m_copyStore->ReadFailed() &&
        !m_copyStore->IsEmpty() && m_copyStore->GetFilePath() != m_mainStore->GetFilePath()) {
        // The main file was set aside: the baseline is the best the user has.
        m_mainStore->CopyGroupFrom(*m_copyStore, QString());
        m_restoredFromCopy = true;
        const QString text = Translate("The profile \"%1\" has been restored from its copy %2.");
        // The name can still be empty here, as ReadFrom has not run yet.
        const QString shownName = m_name.isEmpty() ? m_mainStore->GetFilePath() : m_name;
        if (m_context.messages)
            m_context.messages->Report(text.arg(shownName, m_copyStore->GetFilePath()));
        else
            LoggingProfileMessages().Report(text.arg(shownName, m_copyStore->GetFilePath()));
    }
    ReadFrom(*m_mainStore);
    return m_mainStore.get();
}

bool CZrProfileImpl::RestoreFromCopy()
{
    if (m_context.userInterface)
        m_context.userInterface->SetCleanScreen(false);
    // Without a readable baseline there is nothing to return to.
    CZrSettingsImpl* copy = GetCopyStore();
    if (!copy || copy->ReadFailed() || !QFileInfo::exists(copy->GetFilePath()))
        return false;
    ReadFrom(*copy);
    return true;
}

bool CZrProfileImpl::CopyFrom(CZrProfileImpl& source)
{
    if (!source.m_mainStore || !m_mainStore)
        return false;
    m_fixed = source.m_fixed;
    // ReadFrom replaces the name by the one in the source; SetName puts this one back.
    const QString ownName = m_name;
    ReadFrom(*source.m_mainStore);
    if (!m_fixed && &source != this) {
        // Store to store: copying a profile must leave the live variables alone.
        m_mainStore->RemoveGroup(kVariablesGroup);
        m_mainStore->CopyGroupFrom(*source.m_mainStore, kVariablesGroup);
    }
    // Deletes and reopens the stores of an ordinary profile, which writes out the variables copied
    // above. The pointer to the copy is therefore fetched after this call.
    if (!SetName(ownName))
        return false;
    CZrSettingsImpl* copy = GetCopyStore();
    WriteTo(*copy);
    return copy->Sync();
}

bool CZrProfileImpl::RemoveFiles()
{
    if (!m_mainStore)
        return false;
    const QString mainFile = m_mainStore->GetFilePath();
    CZrSettingsImpl* copy = GetCopyStore();
    const QString copyFile = copy ? copy->GetFilePath() : QString();
    if (mainFile.isEmpty())
        return false;

    const QFileInfo mainInfo(mainFile);
    QDir folder = mainInfo.absoluteDir();
    const bool removeFolder =
        !m_fixed && m_mainStore->GetLocationKind() == 0 && !QFileInfo(m_mainStore->GetName()).isAbsolute();
    // The files the profile may delete. Another entry in the folder, such as a drawing the user
    // put there, stops the removal below.
    const QStringList ownFiles{mainInfo.fileName(), QFileInfo(copyFile).fileName()};

    // Check everything before touching anything, so a failure leaves the profile whole.
    if (!QFileInfo(folder.path()).isWritable())
        return false;
    if (removeFolder) {
        const QFileInfo folderInfo(folder.path());
        if (!QFileInfo(folderInfo.path()).isWritable())
            return false;
        const QStringList entries =
            folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& entry : entries) {
            if (!ownFiles.contains(entry))
                return false;
        }
    }

    // Has to come before the files go: a store writes its pending changes when it is deleted,
    // which could bring a removed file back.
    m_mainStore->Detach();
    if (copy)
        copy->Detach();
    if (mainInfo.exists() && !QFile::remove(mainFile))
        return false;
    if (!copyFile.isEmpty() && copyFile != mainFile && QFileInfo::exists(copyFile) && !QFile::remove(copyFile))
        return false;
    if (removeFolder) {
        // The name is taken before cdUp moves to the parent. QDir::rmdir then refuses a folder
        // that is not empty.
        const QString folderName = folder.dirName();
        QDir parent = folder;
        if (!parent.cdUp() || !parent.rmdir(folderName))
            return false;
    }
    return true;
}

bool CZrProfileImpl::CommitStores()
{
    // Sync stands to the left of &&, so the copy is written even after the main store has failed,
    // and one failure is enough to make the result false.
    bool written = true;
    if (m_mainStore)
        written = m_mainStore->Sync() && written;
    if (m_copyStore) // a copy never read holds no changes
        written = m_copyStore->Sync() && written;
    return written;
}

void CZrProfileImpl::MakePatch(const QString& otherFile, const QString& patchFile)
{
    if (!m_mainStore)
        return;
    // The patch is made from the file, so changes still held in the store have to reach it first.
    m_mainStore->Sync();
    MakeSettingsPatch(m_mainStore->GetFilePath(), otherFile, patchFile);
}

void CZrProfileImpl::ApplyPatch(const QString& patchFile)
{
    if (!m_mainStore)
        return;
    m_mainStore->Sync();
    ApplySettingsPatch(m_mainStore->GetFilePath(), patchFile);
    // The patch changed the file behind the store, which could otherwise go on answering with the
    // old values.
    m_mainStore->Reopen();
}

// The text " l " is looked up as "L" and then as "_L", so an alias listed with an underscore is
// found without typing it. With neither in the table the text comes back unchanged, spaces and
// case included.
QString CZrProfileImpl::ResolveAlias(const QString& text) const
{
    const QString alias = TrimmedOf(TrimmedOf(text, QLatin1Char(' ')), QLatin1Char('\n')).toUpper();
    auto it = m_aliases.find(alias);
    if (it != m_aliases.end())
        return it->second;
    it = m_aliases.find(QLatin1Char('_') + alias);
    if (it != m_aliases.end())
        return it->second;
    return text;
}

void CZrProfileImpl::ReloadAliases()
{
    // Cleared before the folder test, so that without an alias folder no aliases of an earlier one
    // remain.
    m_aliases.clear();
    const QString folder = m_systemFiles->GetAliasFolder();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    // Sorted by name without regard to case, so the files feed the shared table in a predictable
    // order.
    const QStringList files =
        EntriesWithSuffixes(dir, {QStringLiteral(".xml")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& file : files)
        ReadAliasFile(QDir::toNativeSeparators(dir.filePath(file)), m_aliases);
}

QString CZrProfileImpl::GetProfileDisplayName(const QString& folderName) const
{
    // Keys are lower-cased on writing, reading and removal, so "Site" and "SITE" are one entry. An
    // unknown folder gives an empty name.
    auto it = m_profileDisplayNames.find(folderName.toLower());
    return it == m_profileDisplayNames.end() ? QString() : it->second;
}

void CZrProfileImpl::SetProfileDisplayName(const QString& folderName, const QString& displayName)
{
    m_profileDisplayNames[folderName.toLower()] = displayName;
}

void CZrProfileImpl::RemoveProfileDisplayName(const QString& folderName)
{
    m_profileDisplayNames.erase(folderName.toLower());
}

/*
 * Keeps the program's file and folder locations: reads them from a settings store, fills the gaps
 * with defaults, hands them out and writes them back. One macro list, ORVEL_FILE_LOCATIONS,
 * generates the accessors and the bodies of Load, Save and the table lookup, so these stay in
 * step. A location is a stored member, for some forms backed by an in-memory table of defaults by
 * language. Load overwrites the stored members, so it belongs before CompleteDefaults;
 * FillSmartNewTemplate uses the template folder and belongs after both. The automatic-save and
 * temporary xref folders live in the services object instead.
 */
#include "profiles/CZrSystemFilesImpl.h"

#include "platform/win/PrivateFolders.h"

#include "platform/resources/CZrResources.h"
#include "profiles/CZrAppDataManager.h"
#include "profiles/DefaultLocations.h"
#include "profiles/FileLocationServices.h"
#include "profiles/ProfileFolders.h"
#include "shared/CZrSettings.h"
#include "shared/PrivateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace {

const QString kFilesGroup = QStringLiteral("files");
const QString kSystemGroup = QStringLiteral("system");
const QString kPreviousTempKey = QStringLiteral("previous_temppath");
// Table entry 0 is the fallback for languages without an entry of their own, so numbered languages
// start at 1. Vectors of localised folders are indexed by language minus kFirstLanguage: language
// 1 is element 0, language 20 is element 19.
constexpr int kFirstLanguage = 1;
constexpr int kLastLanguage = 20;
// Matches the numbered groups in CompleteDefaults; change both together.
constexpr int kCompletionSteps = 28;

bool IsMissingFolder(const QString& text)
{
    // The empty test must come first: QDir takes an empty path as the current directory, which
    // would count as existing. A path that names a plain file is missing too, because QDir::exists
    // accepts directories only.
    return text.isEmpty() || !QDir(text).exists();
}

bool ListNeedsDefaults(const QStringList& list)
{
    // An empty list, or a single element that is not an existing folder, is enough. Callers append
    // their defaults to the list they read, so entries already there keep their place in front.
    if (list.isEmpty())
        return true;
    for (const QString& element : list) {
        if (IsMissingFolder(element))
            return true;
    }
    return false;
}

void AppendIfAny(QStringList& list, const QString& value)
{
    // The default-folder lookups return an empty text when they have no folder. An empty element
    // in a list would make ListNeedsDefaults ask for defaults again.
    if (!value.isEmpty())
        list.append(value);
}

QString Cleaned(const QString& text)
{
    // Works on the text alone: ".." is folded away and a trailing separator dropped, so
    // "/opt/app/bin/../Fonts/" becomes "/opt/app/Fonts". A caller that needs the trailing
    // separator has to add it again.
    return QDir::cleanPath(text);
}

// Every group of the completion moves the progress display one step; the
// display is closed on every way out.
class CompletionProgress
{
public:
    CompletionProgress()
    {
        CZrAppDataManager::instance().SetStepCount(kCompletionSteps);
        CZrAppDataManager::instance().Start();
    }
    ~CompletionProgress() { CZrAppDataManager::instance().Finish(); }
    // A copy would call Finish a second time when it is destroyed.
    CompletionProgress(const CompletionProgress&) = delete;
    CompletionProgress& operator=(const CompletionProgress&) = delete;
    void Step() { CZrAppDataManager::instance().Step(); }
};

} // namespace

// The services pointer may be null: reads then come from a default-built object and writes to the
// services are dropped. It is used by later calls, so the object behind it must stay valid as long
// as this one is in use.
CZrSystemFilesImpl::CZrSystemFilesImpl(const ProfileFolders& folders, FileLocationServices* services)
    : m_folders(folders), m_services(services)
{}

CZrSystemFilesImpl::~CZrSystemFilesImpl() = default;

const FileLocationServices& CZrSystemFilesImpl::Services() const
{
    // Static, so the returned reference stays valid after the call. It is const and shared by all
    // instances, which is why methods that change the services test m_services themselves instead
    // of coming through here.
    static const FileLocationServices fallback;
    return m_services ? *m_services : fallback;
}

QString CZrSystemFilesImpl::LanguageForm(const QString& stored, const LanguageTable& table) const
{
    // A stored value wins over the table whatever the language is. Otherwise the current
    // language's entry is taken, then entry 0, then an empty text. With a table of 0 "/a" and 3
    // "/b", language 3 gives "/b" and language 5 gives "/a".
    if (!stored.isEmpty())
        return stored;
    auto it = table.find(Services().Language());
    if (it == table.end())
        it = table.find(0);
    return it == table.end() ? QString() : it->second;
}

// Getters and setters of the stored locations, by form.
#define ORVEL_FILE_LOCATION_GET_List(NAME)                                                                             \
    QStringList result;                                                                                                \
    for (const QString& element : m_##NAME)                                                                            \
        result.append(FolderForm(element));                                                                            \
    return result;
#define ORVEL_FILE_LOCATION_GET_Text(NAME) return m_##NAME;
#define ORVEL_FILE_LOCATION_GET_Folder(NAME) return FolderForm(m_##NAME);
// The getter can return a table default while the member is empty. Code that must know whether a
// value was stored has to look at the member.
#define ORVEL_FILE_LOCATION_GET_Language(NAME) return LanguageForm(m_##NAME, m_##NAME##Table);
#define ORVEL_FILE_LOCATION_GET_LanguageFolder(NAME) return LanguageForm(m_##NAME, m_##NAME##Table);
#define ORVEL_FILE_LOCATION_SET_List(NAME) m_##NAME = value;
#define ORVEL_FILE_LOCATION_SET_Text(NAME) m_##NAME = value;
#define ORVEL_FILE_LOCATION_SET_Folder(NAME) m_##NAME = value;
#define ORVEL_FILE_LOCATION_SET_Language(NAME) m_##NAME = value;
// This form is shaped when it is set, because its getter returns the member unchanged. The Folder
// form works the other way round: it is stored as given and shaped by each read.
#define ORVEL_FILE_LOCATION_SET_LanguageFolder(NAME) m_##NAME = FolderSetterForm(value);
// FORM is pasted into the macro names to pick the type, the getter body and the setter body. A new
// form therefore needs its own TYPE, GET, SET, TABLE, LOAD and SAVE macro.
#define ORVEL_FILE_LOCATION_DEFINE(NAME, KEY, FORM)                                                                    \
    ORVEL_FILE_LOCATION_TYPE_##FORM CZrSystemFilesImpl::Get##NAME() const                                              \
    {                                                                                                                  \
        ORVEL_FILE_LOCATION_GET_##FORM(NAME)                                                                           \
    }                                                                                                                  \
    void CZrSystemFilesImpl::Set##NAME(const ORVEL_FILE_LOCATION_TYPE_##FORM& value)                                   \
    {                                                                                                                  \
        ORVEL_FILE_LOCATION_SET_##FORM(NAME)                                                                           \
    }
ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_DEFINE)

QString CZrSystemFilesImpl::GetAutoSavePath() const
{
    return FolderForm(Services().AutoSavePath());
}

void CZrSystemFilesImpl::SetAutoSavePath(const QString& path)
{
    // The path is held by the services, not by a member of this class, so Save does not write it.
    // Without services the call has no effect and the getter goes on answering from the fallback
    // object.
    if (m_services)
        m_services->SetAutoSavePath(path);
}

QString CZrSystemFilesImpl::GetTempXrefPath() const
{
    return FolderForm(Services().TempXrefPath());
}

void CZrSystemFilesImpl::SetTempXrefPath(const QString& path)
{
    // Held by the services in the same way as the automatic-save path, and dropped without them.
    if (m_services)
        m_services->SetTempXrefPath(path);
}

QString CZrSystemFilesImpl::GetTransientFolder() const
{
    return FolderForm(m_transientFolder);
}

QString CZrSystemFilesImpl::GetApplicationFilePath() const
{
    return Services().ApplicationFilePath();
}

QString CZrSystemFilesImpl::GetUserVersionFolder() const
{
    return m_folders.GetUserAppDataPath(0, true, false, false);
}

const CZrSystemFilesImpl::LanguageTable& CZrSystemFilesImpl::GetLanguageTable(const QString& key) const
{
    // Returned for an unknown name and for the forms without a table, so callers get a valid,
    // empty table to search.
    static const LanguageTable none;
#define ORVEL_FILE_LOCATION_TABLE_List(NAME)
#define ORVEL_FILE_LOCATION_TABLE_Text(NAME)
#define ORVEL_FILE_LOCATION_TABLE_Folder(NAME)
// The key is compared with the location's NAME as spelled in the list, including case, and not
// with the KEY used in the settings store.
#define ORVEL_FILE_LOCATION_TABLE_Language(NAME)                                                                       \
    if (key == QLatin1String(#NAME))                                                                                   \
        return m_##NAME##Table;
#define ORVEL_FILE_LOCATION_TABLE_LanguageFolder(NAME) ORVEL_FILE_LOCATION_TABLE_Language(NAME)
#define ORVEL_FILE_LOCATION_TABLE(NAME, KEY, FORM) ORVEL_FILE_LOCATION_TABLE_##FORM(NAME)
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_TABLE)
    return none;
}

void CZrSystemFilesImpl::Load(CZrSettings& settings)
{
    // Without the group each read gives an empty text. The members are assigned all the same, so
    // loading from a store without the group clears earlier values instead of keeping them. The
    // language tables are not touched.
    const bool hasGroup = settings.HasGroup(kFilesGroup);
    auto read = [&](const char* key) {
        return hasGroup ? settings.GetValue<QString>(kFilesGroup, QString::fromLatin1(key)) : QString();
    };
#define ORVEL_FILE_LOCATION_LOAD_List(NAME, KEY) m_##NAME = SplitList(read(KEY));
#define ORVEL_FILE_LOCATION_LOAD_Text(NAME, KEY) m_##NAME = read(KEY);
#define ORVEL_FILE_LOCATION_LOAD_Folder(NAME, KEY) m_##NAME = read(KEY);
#define ORVEL_FILE_LOCATION_LOAD_Language(NAME, KEY) m_##NAME = read(KEY);
#define ORVEL_FILE_LOCATION_LOAD_LanguageFolder(NAME, KEY) m_##NAME = read(KEY);
#define ORVEL_FILE_LOCATION_LOAD(NAME, KEY, FORM) ORVEL_FILE_LOCATION_LOAD_##FORM(NAME, KEY)
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_LOAD)
}

void CZrSystemFilesImpl::Save(CZrSettings& settings)
{
    // The stored members, not the getters' forms: defaults that live only in
    // the language tables are never written.
    auto joined = [](const QStringList& list) {
        QStringList native;
        for (const QString& element : list)
            native.append(QDir::toNativeSeparators(element));
        // A list is stored as one text with ";" between the elements, so "/a" and "/b" become
        // "/a;/b".
        return native.join(QLatin1Char(';'));
    };
#define ORVEL_FILE_LOCATION_SAVE_List(NAME, KEY)                                                                       \
    settings.SetValue<QString>(kFilesGroup, QStringLiteral(KEY), joined(m_##NAME));
// Empty members are passed on as well, so a location that was cleared replaces the value the store
// held before.
#define ORVEL_FILE_LOCATION_SAVE_Text(NAME, KEY)                                                                       \
    settings.SetValue<QString>(kFilesGroup, QStringLiteral(KEY), QDir::toNativeSeparators(m_##NAME));
#define ORVEL_FILE_LOCATION_SAVE_Folder(NAME, KEY) ORVEL_FILE_LOCATION_SAVE_Text(NAME, KEY)
#define ORVEL_FILE_LOCATION_SAVE_Language(NAME, KEY) ORVEL_FILE_LOCATION_SAVE_Text(NAME, KEY)
#define ORVEL_FILE_LOCATION_SAVE_LanguageFolder(NAME, KEY) ORVEL_FILE_LOCATION_SAVE_Text(NAME, KEY)
#define ORVEL_FILE_LOCATION_SAVE(NAME, KEY, FORM) ORVEL_FILE_LOCATION_SAVE_##FORM(NAME, KEY)
    ORVEL_FILE_LOCATIONS(ORVEL_FILE_LOCATION_SAVE)
}

void CZrSystemFilesImpl::CompleteLanguageFolder(const QString& getterValue, LanguageTable& table,
                                                const QString& subfolder, const QString& seedFolder, bool previous)
{
    // getterValue is what the getter returned before the table is touched. Only the table is
    // filled, not the stored member, so the default keeps following the language and Save leaves
    // it out.
    if (!IsMissingFolder(getterValue))
        return;
    const FileLocationServices& services = Services();
    const QString defaultFolder = GetDefaultUserFolder(m_folders, services, subfolder, seedFolder, true, previous);
    // Without a default folder the localised ones are not looked up either, and the table stays as
    // it was.
    if (defaultFolder.isEmpty())
        return;
    table[0] = defaultFolder;
    const std::vector<QString> localised =
        GetLocalisedUserFolders(m_folders, services, subfolder, kFirstLanguage, kLastLanguage, previous);
    for (int language = kFirstLanguage; language <= kLastLanguage; ++language) {
        const QString& folder = localised[size_t(language - kFirstLanguage)];
        // A localised folder equal to the default needs no entry, because LanguageForm falls back
        // to entry 0 and gives the same path.
        if (!folder.isEmpty() && folder != defaultFolder)
            table[language] = folder;
    }
}

void CZrSystemFilesImpl::CompleteHelpFile()
{
    if (!IsMissingFolder(GetHelpFile()))
        return;
    const FileLocationServices& services = Services();
    const QString helpFolder = Cleaned(services.ProgramFolder() + QStringLiteral("/../Help/"));
    const QString name = services.HelpFileName();
    // A name supplied by the services goes into the stored member, which then applies to all
    // languages and is written by Save. The search in the other branch fills the table only.
    if (!name.isEmpty())
        SetHelpFile(QDir::toNativeSeparators(helpFolder + QLatin1Char('/') + name));
    else {
        // The first hit of 0, 2 and -1, tried in that order, becomes the fallback entry. The later
        // ones are tried only while nothing has been found.
        QString first = FindHelpFile(services, helpFolder, 0);
        if (first.isEmpty())
            first = FindHelpFile(services, helpFolder, 2);
        if (first.isEmpty())
            first = FindHelpFile(services, helpFolder, -1);
        m_HelpFileTable[0] = first;
        for (int language = kFirstLanguage; language <= kLastLanguage; ++language) {
            const QString found = FindHelpFile(services, helpFolder, language);
            if (first.isEmpty() && !found.isEmpty()) {
                first = found;
                m_HelpFileTable[language] = found;
            } else if (!found.isEmpty() && found != first)
                m_HelpFileTable[language] = found;
        }
    }
    // Reached by both branches, whether or not a help file was found. mkpath also makes missing
    // parents and leaves an existing folder alone.
    QDir().mkpath(helpFolder);
}

void CZrSystemFilesImpl::CompleteMenuFile()
{
    // Only an empty value is completed here; a menu file that is set but does not exist is kept.
    if (!GetMenuFile().isEmpty())
        return;
    const FileLocationServices& services = Services();
    const QString ui = GetDefaultUserFolder(m_folders, services, QStringLiteral("UI/"),
                                            QStringLiteral("../Default Files/UI/"), true, false);
    if (ui.isEmpty())
        return;
    const QString mainFile = CZrResources().getMainUIFileName();
    QString menu = ui + services.LanguageFolderName(0);
    // The empty name is tested by itself: appended to the UI folder it would give that folder,
    // which may well exist, and the fallback to language 2 would never be reached.
    if (services.LanguageFolderName(0).isEmpty() || !QDir(menu).exists())
        menu = ui + services.LanguageFolderName(2);
    menu = Cleaned(QDir::toNativeSeparators(menu + QLatin1Char('/') + mainFile));
    // Stored without checking that the file exists. As in CompleteLanguageFolder, the default goes
    // into the table and not into the stored member.
    m_MenuFileTable[0] = menu;
    const std::vector<QString> localised =
        GetLocalisedUserFolders(m_folders, services, QStringLiteral("UI/"), kFirstLanguage, kLastLanguage, false);
    for (int language = kFirstLanguage; language <= kLastLanguage; ++language) {
        const QString& folder = localised[size_t(language - kFirstLanguage)];
        // With an empty folder the path below would shrink to the bare file name.
        if (folder.isEmpty())
            continue;
        // Built with the same two conversions as the fallback path, so the comparison below is
        // between like forms. The file name is appended directly, which relies on the folder
        // ending with a separator.
        const QString localised = Cleaned(QDir::toNativeSeparators(folder + mainFile));
        if (localised != menu)
            m_MenuFileTable[language] = localised;
    }
}

namespace {

// A folder right in the shared temporary folder, such as the "/tmp/<program>_temp"
// of earlier releases: any user can make one of that name first.
bool IsSharedTemporaryFolder(const QString& folder)
{
    // Cleaning drops a trailing separator, without which path() would return the folder itself
    // instead of its parent. With "/tmp" as the temporary folder, "/tmp/app_temp/" has the parent
    // "/tmp" and matches, while "/tmp/a/b" has the parent "/tmp/a" and does not.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    return QFileInfo(clean).path() == QDir::cleanPath(QDir::tempPath());
}

// The program's own folder is made private; a folder the user named is only
// checked, never re-moded, and the user hears why it is refused.
bool FolderReady(const QString& folder, const QString& ownFolder, FileLocationServices* services)
{
    // Both paths are brought to one form before they are compared. Otherwise a trailing or native
    // separator would make the program's own folder look like one the user named, and it would be
    // checked instead of made private.
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    if (clean == QDir::cleanPath(QDir::fromNativeSeparators(ownFolder)))
        return MakePrivateFolder(clean);
    QString reason;
    if (IsUsableUserFolder(clean, &reason))
        return true;
    // Without services the refusal is silent, but the result is still false and the caller still
    // takes the default.
    if (services)
        services->FolderRefused(
            reason + QLatin1Char(' ') +
            QCoreApplication::translate("CZrSystemFilesImpl", "The default folder is used instead."));
    return false;
}

} // namespace

bool CZrSystemFilesImpl::TempFolderChanged() const
{
    CZrSettings* fixed = Services().FixedProfileStore();
    // With no store to remember the folder in, it counts as unchanged, so a temporary folder that
    // is set is not replaced on this ground.
    if (!fixed)
        return false;
    // Must be read before the new value is written below. Despite being const, the method changes
    // the store: a second call in the same run compares the folder with itself and returns false,
    // so call it once per completion. On a first run the previous value is empty, which differs
    // from any real folder and counts as a change.
    const QString previous = fixed->GetValue<QString>(kSystemGroup, kPreviousTempKey);
    const QString current = UserRuntimeOrCacheFolder();
    fixed->SetValue<QString>(kSystemGroup, kPreviousTempKey, current);
    return previous.compare(current, Qt::CaseInsensitive) != 0;
}

QString CZrSystemFilesImpl::VersionFolder() const
{
    // Asks for no subfolder and no seeding. The result can be empty, so CompleteDefaults tests it
    // before using it as a filler.
    return GetDefaultUserFolder(m_folders, Services(), QString(), QString(), false, false);
}

void CZrSystemFilesImpl::CompleteDefaults()
{
    // The order of the groups matters. The drawings folder must be settled before the plot file,
    // block-export and external-reference folders that are taken from it. The general fill with
    // the version folder must follow the groups with their own defaults, or it would take their
    // place. The progress object comes first so that its destructor closes the display on leaving.
    CompletionProgress progress;
    const FileLocationServices& services = Services();
    const QString program = services.ProgramFolder();
    const QString programName = CZrResources().getProgramName();
    auto userFolder = [&](const char* subfolder, const char* seedFolder, bool seed) {
        return GetDefaultUserFolder(m_folders, services, QString::fromLatin1(subfolder),
                                    QString::fromLatin1(seedFolder), seed, false);
    };

    // 1. Support paths.
    if (QStringList list = GetSupportPaths(); ListNeedsDefaults(list)) {
        AppendIfAny(list, userFolder("Support/", "../Default Files/Support/", true));
        list.append(QDir::toNativeSeparators(Cleaned(program + QStringLiteral("/../Default Files/Support/"))));
        // A relative element is added twice, once as given and once below the program folder.
        // "extra;/opt/more" thus adds "extra", the program folder's "extra", and "/opt/more" once.
        // Empty parts between semicolons are skipped.
        for (const QString& element : m_additionalSupportPaths.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            list.append(QDir::toNativeSeparators(Cleaned(element + QLatin1Char('/'))));
            if (!QDir::isAbsolutePath(element))
                list.append(QDir::toNativeSeparators(Cleaned(program + QLatin1Char('/') + element)));
        }
        SetSupportPaths(list);
    }
    progress.Step();
    // 2. Menus paths.
    if (QStringList list = GetMenusPaths(); ListNeedsDefaults(list)) {
        AppendIfAny(list, userFolder("UI/", "../Default Files/UI/", true));
        SetMenusPaths(list);
    }
    progress.Step();
    // 3. Fonts paths.
    if (QStringList list = GetFontsPaths(); ListNeedsDefaults(list)) {
        // Cleaned drops the trailing separator, so it is put back. The program's fonts come before
        // the user's folder here, while the support paths list the user's folder first.
        list.append(QDir::toNativeSeparators(Cleaned(program + QStringLiteral("/../Fonts/")) + QLatin1Char('/')));
        AppendIfAny(list, userFolder("Fonts/", "../Fonts/", false));
        SetFontsPaths(list);
    }
    progress.Step();
    // 4-6. Plot styles, multiline styles, line types: the earlier release's folders first.
    CompleteLanguageFolder(GetPlotStyleTablesPath(), m_PlotStyleTablesPathTable, QStringLiteral("Print Styles/"),
                           QStringLiteral("../Default Files/Print Styles/"), true);
    progress.Step();
    CompleteLanguageFolder(GetMultilineStylePath(), m_MultilineStylePathTable, QStringLiteral("RichLine Styles/"),
                           QStringLiteral("../Default Files/RichLine Styles/"), true);
    progress.Step();
    CompleteLanguageFolder(GetLinetypesPath(), m_LinetypesPathTable, QStringLiteral("Linestyles/"),
                           QStringLiteral("../Default Files/Linestyles/"), true);
    progress.Step();
    // 7. Drawings paths.
    if (QStringList list = GetDrawingsPaths(); ListNeedsDefaults(list)) {
        // Without a documents folder the list stays as it was read. If it is empty, the later
        // groups that take its first entry are skipped too.
        const QString documents = services.DocumentsFolder();
        if (!documents.isEmpty()) {
            const QString drawings = QDir::toNativeSeparators(documents + QStringLiteral("/My Drawings/"));
            MakeMissingFolders(drawings); // those it makes are the user's alone
            list.append(drawings);
            SetDrawingsPaths(list);
        }
    }
    progress.Step();
    // 8. Whether the system's temporary folder moved since the last run.
    const bool tempChanged = TempFolderChanged();
    progress.Step();
    // 9. Temporary folder.
    // The program's own folders lie below the user's runtime or cache folder
    // and are made 0700. A folder the user named is checked before use (this
    // user's, not a symbolic link) and keeps the permissions the user gave it.
    // A folder that fails the check, or the shared one of earlier releases,
    // gives way to the default.
    const QString defaultTemp =
        QDir::toNativeSeparators(UserRuntimeOrCacheFolder() + QLatin1Char('/') + programName + QStringLiteral("_temp"));
    // FolderReady comes last because it can make a folder or tell the user about a refusal; the
    // earlier tests end the condition without either. A moved runtime or cache folder replaces the
    // stored path even when that still exists.
    if (IsMissingFolder(GetTempPath()) || tempChanged || IsSharedTemporaryFolder(GetTempPath()) ||
        !FolderReady(GetTempPath(), defaultTemp, m_services))
        SetTempPath(defaultTemp);
    // Makes the default folder if it was chosen just above, since the condition may have ended
    // before FolderReady ran. For a folder already accepted it repeats the check.
    FolderReady(GetTempPath(), defaultTemp, m_services);
    // Told last, when the path is settled.
    if (m_services)
        m_services->TempFolderReady(GetTempPath());
    progress.Step();
    // 10. Help file.
    CompleteHelpFile();
    progress.Step();
    // Read after group 7 had its chance to fill the list, and used again by groups 12 and 27. It
    // may still be empty, so each use of front() is guarded.
    const QStringList drawings = GetDrawingsPaths();
    // 11. Plot file.
    if ((GetPlotFile().isEmpty() || !QFile::exists(GetPlotFile())) && !drawings.isEmpty())
        SetPlotFile(drawings.front() + QLatin1Char('.'));
    progress.Step();
    // 12. Block-export folder.
    if (IsMissingFolder(GetWblockPath()) && !drawings.isEmpty())
        SetWblockPath(drawings.front());
    progress.Step();
    // 13. Automatic-save folder (SAVEFILEPATH), which ends with a separator afterwards.
    // The cache folder, not the runtime one: automatic saves must outlive the session.
    const QString autoSave =
        QDir::toNativeSeparators(UserCacheFolder() + QLatin1Char('/') + programName + QStringLiteral("_autosave"));
    // The same tests as for the temporary folder, except that a moved runtime folder does not
    // matter here because the default lies in the cache folder.
    if (IsMissingFolder(GetAutoSavePath()) || IsSharedTemporaryFolder(GetAutoSavePath()) ||
        !FolderReady(GetAutoSavePath(), autoSave, m_services)) {
        // Needed here because a missing or shared path ends the condition before FolderReady could
        // make the default folder.
        MakePrivateFolder(autoSave);
        SetAutoSavePath(FolderForm(autoSave));
    } else
        SetAutoSavePath(GetAutoSavePath());
    progress.Step();
    // 14. Alias folder: this release's.
    CompleteLanguageFolder(GetAliasPath(), m_AliasPathTable, QStringLiteral("Alias/"),
                           QStringLiteral("../Default Files/Alias/"), false);
    progress.Step();
    // 15. Workspace paths.
    if (QStringList list = GetWorkspacePaths(); ListNeedsDefaults(list)) {
        AppendIfAny(list, userFolder("Workspace/", "../Default Files/Workspace/", true));
        SetWorkspacePaths(list);
    }
    progress.Step();
    // 16-20. Fixed defaults and the two searched files.
    if (m_TextEditor.isEmpty())
        m_TextEditor = QStringLiteral("Internal");
    progress.Step();
    if (m_MainDictionary.isEmpty())
        m_MainDictionary = QStringLiteral("enu");
    progress.Step();
    // If the search finds nothing, the bare name is stored. Left empty, the member would receive
    // the version folder in group 23. The same holds for the font map below.
    if (m_CustomDictionary.isEmpty()) {
        const QString found = services.FindFile(QStringLiteral("sample.cus"), 0);
        m_CustomDictionary = found.isEmpty() ? QStringLiteral("sample.cus") : found;
    }
    progress.Step();
    if (m_AltFontFile.isEmpty())
        m_AltFontFile = QStringLiteral("arsimp.shx");
    progress.Step();
    if (m_FontFileMap.isEmpty()) {
        const QString found = services.FindFile(QStringLiteral("fonts.fmp"), 8);
        m_FontFileMap = found.isEmpty() ? QStringLiteral("fonts.fmp") : found;
    }
    progress.Step();
    // 21. Menu file.
    CompleteMenuFile();
    progress.Step();
    // 22. Enterprise menu file.
    if (m_EnterpriseMenuFile.isEmpty())
        m_EnterpriseMenuFile = QStringLiteral(".");
    progress.Step();
    // 23. What is still empty: the per-user version folder.
    const QString version = VersionFolder();
    // Tests the getter and not the member, so a default that exists only in a language table
    // counts as filled. With no version folder nothing is changed.
    auto fillText = [&](auto getter, auto setter) {
        if (!version.isEmpty() && (this->*getter)().isEmpty())
            (this->*setter)(version);
    };
    auto fillList = [&](auto getter, auto setter) {
        if (!version.isEmpty() && (this->*getter)().isEmpty())
            (this->*setter)(QStringList{version});
    };
    fillList(&CZrSystemFilesImpl::GetDriversPaths, &CZrSystemFilesImpl::SetDriversPaths);
    // Goes straight into the stored member, which LanguageForm prefers to the table and which Save
    // writes. It is therefore set only when CompleteMenuFile left the getter empty.
    if (!version.isEmpty() && GetMenuFile().isEmpty())
        m_MenuFile = version;
    fillText(&CZrSystemFilesImpl::GetCustomIconPath, &CZrSystemFilesImpl::SetCustomIconPath);
    fillText(&CZrSystemFilesImpl::GetDefaultInternetUrl, &CZrSystemFilesImpl::SetDefaultInternetUrl);
    // Groups 16 to 20 have already given this and the next four a value, so the version folder
    // does not replace those defaults.
    fillText(&CZrSystemFilesImpl::GetTextEditor, &CZrSystemFilesImpl::SetTextEditor);
    fillText(&CZrSystemFilesImpl::GetMainDictionary, &CZrSystemFilesImpl::SetMainDictionary);
    fillText(&CZrSystemFilesImpl::GetCustomDictionary, &CZrSystemFilesImpl::SetCustomDictionary);
    fillText(&CZrSystemFilesImpl::GetAltFontFile, &CZrSystemFilesImpl::SetAltFontFile);
    fillText(&CZrSystemFilesImpl::GetFontFileMap, &CZrSystemFilesImpl::SetFontFileMap);
    fillText(&CZrSystemFilesImpl::GetPrintFile, &CZrSystemFilesImpl::SetPrintFile);
    fillText(&CZrSystemFilesImpl::GetPrintSpoolExecutable, &CZrSystemFilesImpl::SetPrintSpoolExecutable);
    fillText(&CZrSystemFilesImpl::GetPostScriptPrologFile, &CZrSystemFilesImpl::SetPostScriptPrologFile);
    fillText(&CZrSystemFilesImpl::GetPrintSpoolerPath, &CZrSystemFilesImpl::SetPrintSpoolerPath);
    fillList(&CZrSystemFilesImpl::GetPrinterConfigPaths, &CZrSystemFilesImpl::SetPrinterConfigPaths);
    fillList(&CZrSystemFilesImpl::GetPrinterDescPaths, &CZrSystemFilesImpl::SetPrinterDescPaths);
    fillList(&CZrSystemFilesImpl::GetPrinterStyleSheetPaths, &CZrSystemFilesImpl::SetPrinterStyleSheetPaths);
    fillList(&CZrSystemFilesImpl::GetColorBookPaths, &CZrSystemFilesImpl::SetColorBookPaths);
    fillText(&CZrSystemFilesImpl::GetPageSetupOverridesTemplatePath,
             &CZrSystemFilesImpl::SetPageSetupOverridesTemplatePath);
    fillList(&CZrSystemFilesImpl::GetToolPalettePaths, &CZrSystemFilesImpl::SetToolPalettePaths);
    fillText(&CZrSystemFilesImpl::GetLogFilePath, &CZrSystemFilesImpl::SetLogFilePath);
    fillText(&CZrSystemFilesImpl::GetPlotLogFilePath, &CZrSystemFilesImpl::SetPlotLogFilePath);
    progress.Step();
    // 24. Drawing template folder: the earlier release's first.
    CompleteLanguageFolder(GetTemplateDwgPath(), m_TemplateDwgPathTable, QStringLiteral("Template/"),
                           QStringLiteral("../Default Files/Template/"), true);
    progress.Step();
    // 25. The rest of what is still empty.
    if (!version.isEmpty() && GetTempXrefPath().isEmpty())
        SetTempXrefPath(version);
    fillList(&CZrSystemFilesImpl::GetTextureMapPaths, &CZrSystemFilesImpl::SetTextureMapPaths);
    fillText(&CZrSystemFilesImpl::GetAltTabletMenuFile, &CZrSystemFilesImpl::SetAltTabletMenuFile);
    progress.Step();
    // 26. VSTA templates folder.
    if (IsMissingFolder(GetVstaTemplates()))
        SetVstaTemplates(Cleaned(program + QStringLiteral("/../VSTATemplates")));
    progress.Step();
    // 27. External-reference folder.
    if (IsMissingFolder(GetXrefPath()) && !drawings.isEmpty())
        SetXrefPath(drawings.front());
    progress.Step();
    // 28. VSTA host identifier.
    if (m_VstaHostId.isEmpty())
        m_VstaHostId = CZrResources().getVSTAHostId();
}

void CZrSystemFilesImpl::FillSmartNewTemplate()
{
    // An existing choice is kept, even if its file is gone.
    if (!m_SmartNewTemplateFile.isEmpty())
        return;
    const QString folder = GetTemplateDwgPath();
    const QString name = Services().DrawingTemplateName();
    if (folder.isEmpty() || name.isEmpty())
        return;
    // The name is appended directly, so the folder has to end with a separator: "/t/" and "a.dwt"
    // give "/t/a.dwt". The path is taken over only if the file exists; otherwise the member stays
    // empty and a later call can try again.
    const QString file = QDir::toNativeSeparators(folder + name);
    if (QFile::exists(file))
        m_SmartNewTemplateFile = file;
}

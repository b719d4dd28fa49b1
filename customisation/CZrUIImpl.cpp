#include "customisation/CZrUIImpl.h"
#include "customisation/DeferredIconFile.h"

#include "customisation/CZrTempOverrideKeyWatcher.h"
#include "customisation/CZrTempOverrideKey.h"
#include "customisation/KeyHeldOnDisplay.h"
#include "customisation/CZrUITempOverrideKeyImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIWorkspaceImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIIteratorImpl.h"
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/CZrUIToolBarModelImpl.h"
#include "customisation/ToolbarPropertyBoxesFollower.h"
#include "platform/kernel/CZrUIReactor.h"
#include "shared/CZrSettings.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QResource>
#include <QUuid>

#include <algorithm>

namespace {
QString Tr(const char* text)
{
    return QCoreApplication::translate("CZrUIImpl", text);
}
} // namespace

CZrUIImpl::CZrUIImpl() : m_inputHooks(CZrUIImplEventHandler::Create()) {}

bool CZrUIImpl::HasInputActivity(bool anyMouse, bool wheel, bool move, bool key)
{
    // The hooks see only events Qt delivers; a cursor moved over another
    // program's window still counts, so the position is compared as well.
    if (anyMouse || move) {
        const QPoint position = QCursor::pos();
        const bool moved = position != m_lastCursorPos;
        m_lastCursorPos = position;
        if (moved)
            return true;
    }
    return m_inputHooks && m_inputHooks->HasActivity(anyMouse, wheel, move, key);
}

void CZrUIImpl::ResetInputActivity()
{
    m_lastCursorPos = QCursor::pos();
    if (m_inputHooks)
        m_inputHooks->ClearActivity();
}

CZrUIImpl::~CZrUIImpl()
{
    Clear();
}

CZrString CZrUIImpl::MakeUniqueId()
{
    return CZrString(QUuid::createUuid().toString(QUuid::WithBraces));
}

template <class Notify>
void CZrUIImpl::NotifyReactors(Notify notify)
{
    const std::vector<CZrUIReactor*> reactors = m_reactors;
    for (CZrUIReactor* reactor : reactors)
        if (reactor)
            notify(reactor);
}

void CZrUIImpl::AddReactor(CZrUIReactor* reactor)
{
    m_reactors.push_back(reactor);
}

void CZrUIImpl::RemoveReactor(CZrUIReactor* reactor)
{
    m_reactors.erase(std::remove(m_reactors.begin(), m_reactors.end(), reactor), m_reactors.end());
}

// ---------------------------------------------------------------------------
// Languages and files

QString CZrUIImpl::GetLanguageFolderName(int code) const
{
    return LanguageFolderNameForCode(code);
}

namespace {

// The interface languages by code: the system language that picks each when
// no code is set, and the folder of its customisation files. Traditional and
// simplified Chinese share a system language and differ by script.
struct InterfaceLanguage
{
    int code;
    QLocale::Language system;
    const char* folder;
};
constexpr InterfaceLanguage kInterfaceLanguages[] = {
    {1, QLocale::German, "german"},
    {2, QLocale::English, "english"},
    {3, QLocale::Turkish, "turkish"},
    {4, QLocale::Hungarian, "hungarian"},
    {5, QLocale::Polish, "polish"},
    {6, QLocale::Japanese, "japanese"},
    {7, QLocale::French, "french"},
    {8, QLocale::Chinese, "chinese/traditional"},
    {9, QLocale::Chinese, "chinese/simplified"},
    {10, QLocale::Italian, "italian"},
    {11, QLocale::Spanish, "spanish"},
    {12, QLocale::Greek, "greek"},
    {13, QLocale::Korean, "korean"},
    {14, QLocale::Vietnamese, "vietnamese"},
    {15, QLocale::Catalan, "catalan"},
    {16, QLocale::Thai, "thai"},
    {17, QLocale::Dutch, "dutch"},
    {18, QLocale::Russian, "russian"},
    {19, QLocale::Portuguese, "portuguese"},
    {20, QLocale::Czech, "czech"},
};
constexpr int kEnglish = 2;
constexpr int kTraditionalChinese = 8;
constexpr int kSimplifiedChinese = 9;

int CodeOfSystemLanguage()
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::Chinese)
        return system.script() == QLocale::TraditionalChineseScript ? kTraditionalChinese : kSimplifiedChinese;
    for (const InterfaceLanguage& language : kInterfaceLanguages)
        if (language.system == system.language())
            return language.code;
    return kEnglish;
}

} // namespace

QString CZrUIImpl::LanguageFolderNameForCode(int code)
{
    if (code == 0)
        code = CodeOfSystemLanguage();
    const char* folder = "english";
    for (const InterfaceLanguage& language : kInterfaceLanguages)
        if (language.code == code)
            folder = language.folder;
    const QString separator = QDir::separator();
    return separator + QString::fromLatin1(folder).replace(QLatin1Char('/'), separator) + separator;
}

QString CZrUIImpl::GetLanguageFolderName() const
{
    return GetLanguageFolderName(m_environment.language ? m_environment.language() : 0);
}

QString CZrUIImpl::StartupMenuFile() const
{
    const QString program =
        m_environment.programFolder ? m_environment.programFolder() : QCoreApplication::applicationDirPath();
    const QString file = QDir::cleanPath(program + QStringLiteral("/../Default Files/StartupMenu/") +
                                         GetLanguageFolderName() + QStringLiteral("menu.xml"));
    if (QFileInfo::exists(file))
        return file;
    return QDir::cleanPath(program + QStringLiteral("/../Default Files/StartupMenu/english/menu.xml"));
}

bool CZrUIImpl::RestoreShippedMainFile(const QString& mainFile) const
{
    if (QFileInfo(mainFile).suffix().compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0)
        return false; // an older menu format has no shipped counterpart
    const QString program =
        m_environment.programFolder ? m_environment.programFolder() : QCoreApplication::applicationDirPath();
    QString shipped =
        QDir::cleanPath(program + QStringLiteral("/../Default Files/UI/") + GetLanguageFolderName() + MainFileName());
    if (!QFileInfo::exists(shipped))
        shipped = QDir::cleanPath(program + QStringLiteral("/../Default Files/UI/english/") + MainFileName());
    // The copy keeps the installed file's modes, which may be read-only.
    return QFileInfo::exists(shipped) && !QFileInfo::exists(mainFile) && QFile::copy(shipped, mainFile) &&
           QFile::setPermissions(mainFile, QFile::permissions(mainFile) | QFileDevice::WriteOwner);
}

QString CZrUIImpl::MainFileName() const
{
    return QStringLiteral("menu.xml");
}

QString CZrUIImpl::ParsedCopyFolder() const
{
    return m_environment.parsedCopyFolder ? m_environment.parsedCopyFolder() : QString();
}

QString CZrUIImpl::ProfileFolder() const
{
    return m_environment.profileFolder ? m_environment.profileFolder() : QString();
}

void CZrUIImpl::ReportXmlError(const QString& text) const
{
    if (m_environment.xmlError)
        m_environment.xmlError(text);
}

void CZrUIImpl::ConnectAction(QAction* action) const
{
    if (m_environment.connectAction)
        m_environment.connectAction(action);
}

QWidget* CZrUIImpl::MainWindow() const
{
    return m_environment.mainWindow ? m_environment.mainWindow() : nullptr;
}

bool CZrUIImpl::UsesLargeToolbarButtons() const
{
    return m_environment.largeToolbarButtons && m_environment.largeToolbarButtons();
}

CZrSettings* CZrUIImpl::ProfileSettings() const
{
    return m_environment.profileSettings ? m_environment.profileSettings() : nullptr;
}

int CZrUIImpl::MatrixIndexOf(const QString& uid) const
{
    return m_environment.matrixIndexOf ? m_environment.matrixIndexOf(uid) : -1;
}

QStringList CZrUIImpl::IconSearchFolders() const
{
    if (m_iconLookup)
        return m_iconLookup->folders;
    QStringList folders;
    if (m_environment.customIconFolder)
        folders << m_environment.customIconFolder();
    if (m_environment.supportFolders)
        folders << m_environment.supportFolders();
    folders.removeAll(QString());
    return folders;
}

void CZrUIImpl::RegisterResourceFile(const CZrString& name)
{
    const QString file = Q(name);
    if (file.isEmpty() || m_resourceFiles.contains(file))
        return;
    QString path;
    if (QFileInfo::exists(file))
        path = file;
    else if (const QString folder = m_environment.customIconFolder ? m_environment.customIconFolder() : QString();
             !folder.isEmpty() && QDir(folder).exists(file))
        path = QDir::toNativeSeparators(QDir(folder).absolutePath() + QLatin1Char('/') + file);
    if (!path.isEmpty() && QResource::registerResource(path))
        m_resourceFiles.insert(file, path);
}

// ---------------------------------------------------------------------------
// Lifetime

void CZrUIImpl::InstallTempOverrideKeys()
{
    if (m_overrideKeys || !QCoreApplication::instance())
        return;
    m_overrideKeys = std::make_unique<CZrTempOverrideKeyWatcher>(
        [this](const QKeySequence& pressed) -> const CZrUITempOverrideKeyImpl* {
            for (const auto& [name, group] : m_groups)
                if (auto* key =
                        static_cast<CZrUITempOverrideKeyImpl*>(group->TempOverrideKeys().FindByKeySequence(pressed)))
                    return key;
            return nullptr;
        },
        [this](const CZrString& macro) {
            const auto run = [&] { RunTempOverrideMacro(ActiveDocument(), macro); };
            if (m_environment.keepingTypedInput)
                m_environment.keepingTypedInput(run);
            else
                run();
        },
        &IsKeyHeldOnDisplay);
    QCoreApplication::instance()->installEventFilter(m_overrideKeys.get());
}

void CZrUIImpl::ParseFilesAhead()
{
    if (m_parsedAhead)
        return;
    QStringList files(StartupMenuFile());
    // A file of another format is converted where it is loaded.
    const QString mainFile = m_environment.mainCustomizationFile ? m_environment.mainCustomizationFile() : QString();
    if (mainFile.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive))
        files << mainFile;
    m_parsedAhead = std::make_unique<UIXmlFilesParsedAhead>(files, ParsedCopyFolder());
}

bool CZrUIImpl::TakeParsedAhead(const QString& path, UIXmlNode& root)
{
    return m_parsedAhead && m_parsedAhead->Take(path, root);
}

void CZrUIImpl::Initialize()
{
    // What was parsed ahead serves this reading of the files alone: a reload
    // reads them as they are then.
    struct KeepUntilRead
    {
        CZrUIImpl& root;
        ~KeepUntilRead() { root.m_parsedAhead.reset(); }
    } keepUntilRead{*this};
    InstallTempOverrideKeys();
    // The tool bars' icons are drawn from the pictures of the last run.
    KeepIconPicturesIn(ParsedCopyFolder());
    // Without a start-up menu the menus come from the workspace alone; only a
    // file that is there but cannot be read is worth a message.
    // Named by its file, so that its "~icons/..." are found beside it.
    auto* startup = new CZrUIGroupImpl(*this, CZrString(), CZrString(StartupMenuFile()));
    if (QFileInfo::exists(StartupMenuFile()) && startup->Load(StartupMenuFile()))
        m_startupGroup = startup;
    else
        delete startup;
    const QString mainFile = m_environment.mainCustomizationFile ? m_environment.mainCustomizationFile() : QString();
    if (mainFile.isEmpty())
        return;
    auto* main = new CZrUIGroupImpl(*this, CZrString(), CZrString(mainFile));
    // The group stands even when its file cannot be read, so that the profile
    // has its main group; it is then never saved over the user's file.
    bool loaded = main->LoadFile(mainFile);
    if (!loaded && main->SetFileAside() && RestoreShippedMainFile(mainFile)) {
        // The file set aside is the user's to look at; the program goes on with
        // the shipped one in its place.
        delete main;
        main = new CZrUIGroupImpl(*this, CZrString(), CZrString(mainFile));
        loaded = main->LoadFile(mainFile);
    }
    main->SetKeepFile(!loaded);
    main->SetMainGroup(true);
    m_mainGroup = main;
    if (!AddGroup(main)) {
        // Only a group of a taken name is refused, and the map is empty here.
        m_mainGroup = nullptr;
        delete main;
        return;
    }
    const std::vector<CZrString> partials = main->GetPartialFiles();
    for (const CZrString& partial : partials) {
        CZrUIGroup* group = nullptr;
        LoadPartialCustomizationFile(partial, group);
    }
    LoadWorkspaces();
}

bool CZrUIImpl::SaveGroups()
{
    bool ok = true;
    for (const auto& [name, group] : m_groups) {
        // Where the group was read from: a partial file named by a bare name
        // lies beside the main file, not in the working folder.
        const QString file = group->GetSavePath().isEmpty() ? Q(group->GetFileName()) : Q(group->GetSavePath());
        const QFileInfo info(file);
        if (info.fileName().isEmpty() || group->KeepsFile())
            continue;
        ok = group->Save(info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".xml")) &&
             ok;
    }
    // Without its main file's menus and tool bars the workspaces would be
    // written without them: left as they are until that file reads again.
    if (m_mainGroup && m_mainGroup->KeepsFile())
        return ok;
    for (const auto& [name, workspace] : m_workspaces)
        ok = workspace->SaveToOwnFile() && ok;
    return ok;
}

void CZrUIImpl::Clear()
{
    // Live tool bars point at the items about to go.
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            RemoveLiveToolbar(item);
    if (m_startupGroup)
        for (CZrUIToolbarItemImpl* item : m_startupGroup->Toolbars().Items())
            RemoveLiveToolbar(item);
    m_liveToolbars.clear();
    // Tool bars made at run time are not their group's to release.
    std::vector<CZrUIToolbarItemImpl*> transient;
    transient.swap(m_transientToolbarItems);
    delete m_startupGroup;
    m_startupGroup = nullptr;
    std::map<CZrString, CZrUIGroupImpl*> groups;
    groups.swap(m_groups);
    m_mainGroup = nullptr;
    for (auto& [name, group] : groups)
        delete group;
    m_currentWorkspace = nullptr;
    std::map<CZrString, CZrUIWorkspaceImpl*> workspaces;
    workspaces.swap(m_workspaces);
    for (auto& [name, workspace] : workspaces)
        delete workspace;
    for (CZrUIToolbarItemImpl* item : transient)
        ReleaseToolbarItem(item);
    for (auto it = m_resourceFiles.cbegin(); it != m_resourceFiles.cend(); ++it)
        QResource::unregisterResource(it.value());
    m_resourceFiles.clear();
}

void CZrUIImpl::NotifyMenuAboutToShow(CZrUIMenuItem* item)
{
    NotifyReactors([item](CZrUIReactor* reactor) { reactor->NotifyMenuAboutToShow(item); });
}

void CZrUIImpl::Reload(bool full)
{
    // The live interface a reload rebuilds exists only with a main window.
    if (!MainWindow())
        return;
    CZrSettings* settings = ProfileSettings();
    if (full) {
        NotifyReactors([](CZrUIReactor* reactor) { reactor->NotifyReloading(); });
        const QString mainFile =
            m_environment.mainCustomizationFile ? m_environment.mainCustomizationFile() : QString();
        SaveGroups();
        if (settings)
            SaveLayout(*settings, mainFile);
        Clear();
        // The menus on the bar show the items just released: none stays up
        // while the groups are read again.
        RebuildMenuBar();
        Initialize();
    }
    // Icons are built again when next asked for, from the files as they are now.
    for (const auto& [name, group] : m_groups)
        for (const auto& [id, definition] : group->Definitions().Map())
            definition->ResetIconCaches();
    if (!full) {
        RefreshLiveToolbars();
        return;
    }
    {
        if (settings)
            LoadLayout(*settings, QString());
        // The tool bars made again show as the items say: none of them, the
        // start-up group's least, joins the workspace by being shown here.
        const bool wasRestoring = m_restoring;
        m_restoring = true;
        RestoreToolbars();
        SyncRootToolbars();
        m_restoring = wasRestoring;
        RebuildMenuBar();
        if (m_documentMode == 1)
            ApplyWorkspaceToolbars();
        NotifyReactors([](CZrUIReactor* reactor) { reactor->NotifyReloaded(); });
    }
}

bool CZrUIImpl::LoadPartialCustomizationFile(const CZrString& path, CZrUIGroup*& group)
{
    group = nullptr;
    const QString given = Q(path);
    const QString mainFile = m_environment.mainCustomizationFile ? m_environment.mainCustomizationFile() : QString();
    QString resolved = given;
    if (!QFileInfo(resolved).isFile()) {
        const QString found = m_environment.findFile ? m_environment.findFile(given) : QString();
        if (!found.isEmpty() && QFileInfo(found).isFile())
            resolved = found;
        else
            resolved = QDir::cleanPath(QFileInfo(mainFile).absolutePath() + QLatin1Char('/') + given);
    }
    if (!QFileInfo(resolved).isFile())
        return false;
    // A menu file of another kind is converted into a group file beside it:
    // that must never be the file of a group already loaded, the main one
    // least, which would be lost to the converted group.
    if (const CZrUIGroupImpl* owner = GroupWritingTo(CZrUIGroupImpl::ConvertedFileName(resolved))) {
        if (m_environment.information)
            m_environment.information(Tr("Loading customization file"),
                                      Tr("%1 cannot be loaded: it would be converted into %2, the file of the "
                                         "loaded customization group %3.")
                                          .arg(QDir::toNativeSeparators(resolved),
                                               QDir::toNativeSeparators(CZrUIGroupImpl::ConvertedFileName(resolved)),
                                               Q(owner->GetName())));
        return false;
    }
    auto* loaded = new CZrUIGroupImpl(*this, CZrString(), path);
    const bool ok = loaded->LoadFile(QDir::toNativeSeparators(resolved));
    // Without a main group there is nothing a partial file could clash with.
    if (m_mainGroup && (loaded->GetName().compare(m_mainGroup->GetName()) == 0 ||
                        loaded->GetId().compare(m_mainGroup->GetId()) == 0)) {
        if (m_environment.information)
            m_environment.information(
                Tr("Loading customization file"),
                Tr("Partial customization file cannot be the same as the main customization file"));
        DiscardRefusedGroup(loaded);
        return false;
    }
    if (!ok || !AddGroup(loaded)) {
        DiscardRefusedGroup(loaded);
        return false;
    }
    group = loaded;
    return true;
}

// ---------------------------------------------------------------------------
// Groups

bool CZrUIImpl::AddGroup(CZrUIGroup* group)
{
    auto* impl = static_cast<CZrUIGroupImpl*>(group);
    if (!impl || m_groups.count(impl->GetName()))
        return false;
    m_groups.emplace(impl->GetName(), impl);
    // The main group remembers its partial files.
    if (m_mainGroup && impl != m_mainGroup)
        m_mainGroup->AddPartialFile(impl->GetFileName());
    return true;
}

bool CZrUIImpl::RemoveGroup(const CZrString& name)
{
    const auto it = m_groups.find(name);
    if (it == m_groups.end())
        return false;
    CZrUIGroupImpl* group = it->second;
    // The main group holds what the workspaces show and is what the session
    // saves back; taking it out would leave the workspaces to be written empty.
    if (group == m_mainGroup)
        return false;
    m_groups.erase(it);
    // The workspaces only refer to the group's menus and tool bars: they let
    // go of them before the items go, and the menu bar is built without them.
    for (CZrUIMenuItemImpl* item : group->Menus().Items())
        RemoveMenuFromWorkspaces(item);
    RebuildMenuBar();
    // Its tool bars go with it: their live tool bars first.
    for (CZrUIToolbarItemImpl* item : group->Toolbars().Items()) {
        RemoveToolbarFromWorkspaces(item);
        RemoveLiveToolbar(item);
        EraseLiveToolbar(item);
    }
    if (m_mainGroup)
        m_mainGroup->RemovePartialFile(group->GetFileName());
    delete group;
    return true;
}

const CZrUIGroupImpl* CZrUIImpl::GroupWritingTo(const QString& file) const
{
    if (file.isEmpty())
        return nullptr;
    const QFileInfo target(file);
    for (const auto& [name, group] : m_groups) {
        // Where SaveGroups writes the group, as it names it.
        const QFileInfo own(group->GetSavePath().isEmpty() ? Q(group->GetFileName()) : Q(group->GetSavePath()));
        if (own.fileName().isEmpty())
            continue;
        const QString ownFile = own.absolutePath() + QLatin1Char('/') + own.completeBaseName() + QStringLiteral(".xml");
        if (QDir::cleanPath(ownFile) == QDir::cleanPath(target.absoluteFilePath()) ||
            (target.exists() && QFileInfo(ownFile).canonicalFilePath() == target.canonicalFilePath()))
            return group;
    }
    return nullptr;
}

void CZrUIImpl::DiscardRefusedGroup(CZrUIGroupImpl* group)
{
    // Reading may already have shown a tool bar: a converted one marked
    // visible joins the current workspace and the tool bars to be made live.
    // Only these references to its own items go; a refused copy of a group
    // names its tool bars as the original does, whose live ones stay.
    for (CZrUIMenuItemImpl* item : group->Menus().Items())
        RemoveMenuFromWorkspaces(item);
    for (CZrUIToolbarItemImpl* item : group->Toolbars().Items()) {
        RemoveToolbarFromWorkspaces(item);
        EraseLiveToolbar(item);
    }
    delete group;
}

CZrUIGroup* CZrUIImpl::GetStartupGroup() const
{
    return m_startupGroup;
}

CZrUIGroup* CZrUIImpl::GetMainGroup() const
{
    return m_mainGroup;
}

CZrUIGroup* CZrUIImpl::FindGroup(const CZrString& name) const
{
    const auto it = m_groups.find(name);
    return it == m_groups.end() ? nullptr : it->second;
}

CZrUIIterator<CZrUIGroup>* CZrUIImpl::CreateGroupIterator() const
{
    struct Iterator : CZrUIIterator<CZrUIGroup>
    {
        explicit Iterator(const std::map<CZrString, CZrUIGroupImpl*>* map) : inner(map) {}
        bool IsDone() const override { return inner.IsDone(); }
        void Next() override { inner.Next(); }
        void First() override { inner.First(); }
        CZrUIGroup* Current() const override { return inner.Current(); }
        CZrUIIteratorImpl<CZrUIGroupImpl, std::map<CZrString, CZrUIGroupImpl*>> inner;
    };
    return new Iterator(&m_groups);
}

CZrUIGroup* CZrUIImpl::CreateGroup(const CZrString& name, const CZrString& file)
{
    return new CZrUIGroupImpl(*this, name, file);
}

CZrUIMenuItemCollection* CZrUIImpl::GetActiveMenus() const
{
    if (m_documentMode == 1 && m_currentWorkspace)
        return &m_currentWorkspace->Menus();
    return m_startupGroup ? &m_startupGroup->Menus() : nullptr;
}

CZrUIToolbarItemCollection* CZrUIImpl::GetActiveToolbars() const
{
    if (m_cleanScreen)
        return nullptr;
    if (m_documentMode == 1 && m_currentWorkspace)
        return &m_currentWorkspace->Toolbars();
    return m_startupGroup ? &m_startupGroup->Toolbars() : nullptr;
}

// ---------------------------------------------------------------------------
// Definitions and the item factory

CZrUIItemDefinition* CZrUIImpl::FindDefinition(const CZrString& groupName, const CZrString& id) const
{
    if (!groupName.isEmpty()) {
        const auto it = m_groups.find(groupName);
        return it == m_groups.end() ? nullptr : it->second->Definitions().Find(id);
    }
    for (const auto& [name, group] : m_groups)
        if (CZrUIItemDefinitionImpl* definition = group->Definitions().Find(id))
            return definition;
    return nullptr;
}

CZrUIItemDefinitionImpl* CZrUIImpl::NewDefinition(const CZrString& id, CZrUIContext* context, bool external)
{
    auto* definition = new CZrUIItemDefinitionImpl(this, id, context ? context : &m_context, external);
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyDefinitionCreated(definition); });
    return definition;
}

CZrUIItemDefinition* CZrUIImpl::CreateDefinition(const CZrString& id, CZrUIContext* context)
{
    return NewDefinition(id, context);
}

void CZrUIImpl::ReleaseDefinition(CZrUIItemDefinition* definition)
{
    if (!definition)
        return;
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyDefinitionReleased(definition); });
    delete definition;
}

bool CZrUIImpl::RemoveItemDefinition(CZrUIItemDefinition* definition)
{
    auto* impl = static_cast<CZrUIItemDefinitionImpl*>(definition);
    if (!impl || impl->GetUseCount() != 0)
        return false;
    for (const auto& [name, group] : m_groups)
        if (group->Definitions().Find(impl->GetId()) == impl)
            return group->Definitions().Remove(impl);
    return false;
}

CZrUIMenuItem* CZrUIImpl::CreateMenuItem(int kind, const CZrString& objectName, const CZrString& commandName,
                                         const CZrString& uid)
{
    auto* item = new CZrUIMenuItemImpl(this, kind, objectName, commandName, uid);
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyMenuItemCreated(item); });
    return item;
}

void CZrUIImpl::ReleaseMenuItem(CZrUIMenuItem* item)
{
    if (!item)
        return;
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyMenuItemReleased(item); });
    delete item;
}

CZrUITabletMenu* CZrUIImpl::CreateTabletMenu()
{
    return new CZrUITabletMenuImpl(this);
}

void CZrUIImpl::DeleteTabletMenu(CZrUITabletMenu* menu)
{
    delete menu;
}

CZrUITempOverrideKeyImpl* CZrUIImpl::NewTempOverrideKey(const CZrString& uid)
{
    return new CZrUITempOverrideKeyImpl(this, uid);
}

CZrUITempOverrideKey* CZrUIImpl::CreateTempOverrideKey()
{
    return NewTempOverrideKey(CZrString());
}

void CZrUIImpl::DeleteTempOverrideKey(CZrUITempOverrideKey* key)
{
    delete key;
}

CZrUIToolbarItem* CZrUIImpl::CreateToolbarItem(int type, const CZrString& uid)
{
    auto* item = new CZrUIToolbarItemImpl(this, type, uid);
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyToolbarItemCreated(item); });
    return item;
}

CZrUIToolbarItem* CZrUIImpl::CreateTransientToolbarItem(int type)
{
    auto* item = new CZrUIToolbarItemImpl(this, type, CZrString(), true);
    m_transientToolbarItems.push_back(item);
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyToolbarItemCreated(item); });
    return item;
}

void CZrUIImpl::ReleaseToolbarItem(CZrUIToolbarItem* item)
{
    if (!item)
        return;
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyToolbarItemReleased(item); });
    m_transientToolbarItems.erase(std::remove(m_transientToolbarItems.begin(), m_transientToolbarItems.end(), item),
                                  m_transientToolbarItems.end());
    // A live tool bar of the item would be left pointing at it. A copy never
    // shown (a group read twice, then refused) leaves the shown one alone.
    if (!static_cast<CZrUIToolbarItemImpl*>(item)->GetObjectName().isEmpty() && ShowsLiveToolbar(item))
        RemoveLiveToolbar(item);
    EraseLiveToolbar(item);
    delete item;
}

CZrUIItemDefinition* CZrUIImpl::CreateExternalItemDefinition(const CZrString& id, CZrUIContext* context)
{
    return NewDefinition(id, context, true);
}

void CZrUIImpl::DeleteExternalItemDefinition(CZrUIItemDefinition* definition)
{
    ReleaseDefinition(definition);
}

CZrUIMenuItem* CZrUIImpl::CreateExternalMenuItem(int kind, const CZrString& objectName, const CZrString& commandName,
                                                 const CZrString& uid)
{
    auto* item = new CZrUIMenuItemImpl(this, kind, objectName, commandName, uid, true);
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyMenuItemCreated(item); });
    return item;
}

void CZrUIImpl::DeleteExternalMenuItem(CZrUIMenuItem* item)
{
    ReleaseMenuItem(item);
}

CZrUIToolbarItem* CZrUIImpl::CreateExternalToolbarItem(int type, const CZrString&)
{
    auto* item = new CZrUIToolbarItemImpl(this, type, CZrString(), true);
    NotifyReactors([&](CZrUIReactor* reactor) { reactor->NotifyToolbarItemCreated(item); });
    return item;
}

void CZrUIImpl::DeleteExternalToolbarItem(CZrUIToolbarItem* item)
{
    ReleaseToolbarItem(item);
}

void CZrUIImpl::ToolbarVisibilityChanged(CZrUIToolbarItem* item, bool changed)
{
    OnToolbarVisibilityChanged(item, item->IsVisible());
    if (changed)
        NotifyReactors(
            [&](CZrUIReactor* reactor) { reactor->NotifyToolbarVisibilityChanged(item, item->IsVisible()); });
}

// ---------------------------------------------------------------------------
// Main window state

namespace {
const QString kWindowGroup = QStringLiteral("window");
const QString kLayoutKey = QStringLiteral("layout");
} // namespace

QString CZrUIImpl::LayoutFileGroup(const QString& file) const
{
    QString name = QDir::toNativeSeparators(file);
    if (name.isEmpty())
        name = QDir::toNativeSeparators(m_environment.mainCustomizationFile ? m_environment.mainCustomizationFile()
                                                                            : QString());
    return name.isEmpty() ? QString() : kWindowGroup + QLatin1Char('/') + name;
}

void CZrUIImpl::SaveLayout(CZrSettings& settings, const QString& file) const
{
    if (const QString group = LayoutFileGroup(file); !group.isEmpty())
        settings.SetValue<QByteArray>(group, kLayoutKey, m_layout);
    settings.SetValue<QByteArray>(kWindowGroup, kLayoutKey, m_layout);
}

void CZrUIImpl::LoadLayout(CZrSettings& settings, const QString& file)
{
    const QString group = LayoutFileGroup(file);
    QByteArray layout = group.isEmpty() ? QByteArray() : settings.GetValue<QByteArray>(group, kLayoutKey);
    if (layout.isEmpty())
        layout = settings.GetValue<QByteArray>(kWindowGroup, kLayoutKey);
    if (!layout.isEmpty())
        m_layout = layout;
}

void CZrUIImpl::SaveState(CZrSettings& settings) const
{
    SaveLayout(settings, QString());
    settings.SetValue<QByteArray>(kWindowGroup, QStringLiteral("geometry"), m_geometry);
    QString docks;
    for (const auto& [name, state] : m_dockStates) {
        // An emptied record is one of a dock that is gone: its key goes too.
        if (state.isEmpty()) {
            settings.RemoveKey(kWindowGroup, name);
            continue;
        }
        settings.SetValue<QByteArray>(kWindowGroup, name, state);
        docks += name + QLatin1Char('|');
    }
    if (!docks.isEmpty())
        settings.SetValue<QString>(kWindowGroup, QStringLiteral("dockwidgets"), docks);
    settings.SetValue<QString>(kWindowGroup, QStringLiteral("toolbars"), m_floatingToolbars.join(QLatin1Char('|')));
}

void CZrUIImpl::LoadState(CZrSettings& settings)
{
    if (!settings.HasGroup(kWindowGroup))
        return;
    LoadLayout(settings, QString());
    m_geometry = settings.GetValue<QByteArray>(kWindowGroup, QStringLiteral("geometry"));
    const QStringList docks = settings.GetValue<QString>(kWindowGroup, QStringLiteral("dockwidgets"))
                                  .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& name : docks)
        if (const QByteArray state = settings.GetValue<QByteArray>(kWindowGroup, name); !state.isEmpty())
            m_dockStates[name] = state;
    m_floatingToolbars = settings.GetValue<QString>(kWindowGroup, QStringLiteral("toolbars")).split(QLatin1Char('|'));
}

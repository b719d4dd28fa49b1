#include "app/ProgramCustomisation.h"
#include "app/ProgramWindows.h"

#include "automation/menus/CZrAcadPopupMenus.h"
#include "automation/menus/CZrAcadToolbars.h"
#include "customisation/CZrUIGroupImpl.h"
#include "customisation/DeferredIconFile.h"
#include "customisation/CZrUIWorkspaceImpl.h"
#include "profiles/CZrProfileImpl.h"
#include "shared/CZrRecentFiles.h"
#include "mainwindow/CZrCommandLine.h"
#include "mainwindow/CZrCommandWindow.h"
#include "mainwindow/CZrDockWidgetImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "platform/kernel/CZrDocumentManager.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/win/MessageBoxFlags.h"
#include "platform/win/PrivateFolders.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/CZrSystemFilesImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "services/PlatformStartup.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSystemFiles.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>

#include <algorithm>

ProgramCustomisation::ProgramCustomisation(CZrSystemServicesImpl& services, CZrProfileManagerImpl& profiles,
                                           CZrDocumentManager& documents, MainWindowServices& windowServices,
                                           const ProgramWindows& windows)
    : m_services(services), m_documents(documents), m_profiles(profiles), m_profileState(m_root), m_windows(windows)
{
    CZrUIImpl::Environment environment;
    environment.programFolder = [] { return QCoreApplication::applicationDirPath(); };
    environment.mainCustomizationFile = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        return profile && profile->GetSystemFiles() ? profile->GetSystemFiles()->GetMenuFile() : QString();
    };
    // The profile's customisation files lie in the user's release folder; only
    // the main file there keeps the copy the next release's upgrade compares with.
    environment.profileFolder = [&profiles] {
        return profiles.GetCurrentProfile() ? profiles.GetFolders().GetUserAppDataPath(0, true, false, false)
                                            : QString();
    };
    environment.customIconFolder = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        auto* files = profile ? dynamic_cast<CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
        return files ? files->GetCustomIconPath() : QString();
    };
    environment.supportFolders = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        auto* files = profile ? dynamic_cast<CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
        return files ? files->GetSupportPaths() : QStringList();
    };
    // The groups' parsed copies are the user's cache: remade when lost.
    environment.parsedCopyFolder = [] { return UserCacheFolder() + QStringLiteral("/customisation"); };
    environment.language = [&services] {
        return services.GetHostAppServices() ? int(services.GetHostAppServices()->getLANGUAGE()) : 0;
    };
    environment.findFile = [&services](const QString& name) {
        return services.FindFile(CZrString(name), false, nullptr, 0).toQString();
    };
    environment.xmlError = [&services](const QString& text) {
        services.WriteLineToCommandWindow(CZrString(text.toHtmlEscaped()), nullptr);
        services.MessageBox(CZrString(text), CZrString(), MB_OK | MB_ICONWARNING);
    };
    environment.information = [&services](const QString& title, const QString& text) {
        services.MessageBox(CZrString(text), CZrString(title), MB_OK | MB_ICONINFORMATION);
    };
    environment.connectAction = [&windows](QAction* action) {
        CZrMainWindowImpl* window = windows.Main();
        if (!window || !window->GetCommandWindow())
            return;
        CZrCommandWindow* commandWindow = window->GetCommandWindow();
        QObject::connect(action, &QAction::triggered, commandWindow,
                         [commandWindow, action] { commandWindow->OnAcceleratorAction(action); });
    };
    environment.mainWindow = [&windows]() -> QWidget* { return windows.Main(); };
    environment.largeToolbarButtons = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        auto* groups = profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
        return groups && groups->GetDisplay()->GetUseLargeToolbarsButtons();
    };
    environment.profileSettings = [&profiles]() -> CZrSettings* {
        CZrProfile* profile = profiles.GetCurrentProfile();
        return profile ? profile->GetSettings() : nullptr;
    };
    environment.workspaceFolders = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        auto* files = profile ? dynamic_cast<CZrSystemFilesImpl*>(profile->GetSystemFiles()) : nullptr;
        return files ? files->GetWorkspacePaths() : QStringList();
    };
    environment.currentWorkspaceName = [&profiles] {
        auto* profile = dynamic_cast<CZrProfileImpl*>(profiles.GetCurrentProfile());
        return profile ? profile->GetCurrentWorkspaceName() : QString();
    };
    environment.setCurrentWorkspaceName = [&profiles](const QString& name) {
        if (auto* profile = dynamic_cast<CZrProfileImpl*>(profiles.GetCurrentProfile()))
            profile->SetCurrentWorkspaceName(name);
    };
    environment.toolbarIconSize = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        auto* groups = profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
        if (!groups)
            return QSize();
        CZrPreferencesDisplay* display = groups->GetDisplay();
        const int side = display->GetUseLargeToolbarsButtons() ? display->GetLargeToolbarsIconSize()
                                                               : display->GetSmallToolbarsIconSize();
        return QSize(side, side);
    };
    environment.threeDMousePlugged = [&profiles] {
        CZrProfile* profile = profiles.GetCurrentProfile();
        auto* groups = profile ? dynamic_cast<CZrPreferencesGroups*>(profile->GetPreferences()) : nullptr;
        return groups && groups->GetSystem()->Get3DMousePlugged();
    };
    environment.recentFiles = [&profiles] {
        CZrProfile* fixed = profiles.GetFixedProfile();
        return fixed && fixed->GetRecentFiles() ? fixed->GetRecentFiles()->GetFiles() : QStringList();
    };
    environment.keepingTypedInput = [&windows](const std::function<void()>& run) {
        CZrMainWindowImpl* main = windows.Main();
        CZrCommandWindow* commands = main ? main->GetCommandWindow() : nullptr;
        CZrCommandLine* line = commands ? commands->GetCommandLine() : nullptr;
        if (line == nullptr) {
            run();
            return;
        }
        const QString typed = line->GetInput().toQString();
        line->SetInput(CZrString(), true);
        run();
        if (!typed.isEmpty())
            line->SetInput(CZrString(line->GetInput().toQString() + typed), false);
    };
    SetLiveEnvironment(environment, documents, windowServices, windows);
    m_root.SetEnvironment(environment);
    // The window's docks and title bars measure their icons as they are made,
    // before the customisation is read.
    KeepIconPicturesIn(m_root.ParsedCopyFolder());
    CZrUIContextImpl::Sources sources;
    sources.typedInput = [&windows] {
        CZrMainWindowImpl* window = windows.Main();
        CZrCommandWindow* commandWindow = window ? window->GetCommandWindow() : nullptr;
        return commandWindow && commandWindow->GetCommandLine() ? commandWindow->GetCommandLine()->GetInput()
                                                                : CZrString();
    };
    sources.activeDocument = [&documents] { return documents.GetCurrentDocument(); };
    sources.menuEcho = [&services] {
        return services.GetHostAppServices() ? int(services.GetHostAppServices()->getMENUECHO()) : 0;
    };
    m_root.Context().SetSources(sources);
    m_services.SetUI(&m_root, &m_root);
    m_profiles.SetUserInterface(&m_profileState);
    m_documentReactor = std::make_unique<CustomisationDocumentReactor>(m_root, documents);
    documents.AddReactor(m_documentReactor.get());
    m_root.AddReactor(&m_linkCutter);
    // Once the profile and the language name the files, they are parsed on a
    // thread of their own while the modules load and the window is made.
    m_services.Startup().SetStartHook(PlatformStartup::Step::Validator, [this] { m_root.ParseFilesAhead(); });
}

ProgramCustomisation::~ProgramCustomisation()
{
    m_services.Startup().SetStartHook(PlatformStartup::Step::Validator, {});
    if (CZrMainWindowImpl* window = m_windows.Main())
        if (window->GetToolBarModel() == m_root.ToolBarModel())
            window->SetToolBarModel(nullptr);
    m_root.RemoveReactor(&m_linkCutter);
    m_documents.RemoveReactor(m_documentReactor.get());
    m_profiles.SetUserInterface(nullptr);
    if (m_services.GetUI() == &m_root)
        m_services.SetUI(nullptr, nullptr);
}

void ProgramCustomisation::Initialize()
{
    m_root.Initialize();
    // F2 to F11 keep their fixed meaning wherever the loaded shortcut keys
    // leave them free (also when no group holds any shortcut key).
    m_root.RestorePredefinedShortcuts();
    // The frame's tool bars consult the model from now on; the start-up and
    // workspace tool bars are made before the window shows its saved layout.
    if (CZrMainWindowImpl* window = m_windows.Main()) {
        window->SetToolBarModel(m_root.ToolBarModel());
        m_root.RestoreToolbars();
        // With the floating options panel chosen the option tool bar has no
        // dock: a record of that dock from before the choice goes.
        const std::vector<CZrDockWidgetImpl*> docks = window->GetDockWidgets();
        if (std::none_of(docks.begin(), docks.end(),
                         [](CZrDockWidgetImpl* dock) { return dock->GetName() == CZrString("OptionToolBar"); }))
            m_root.SetDockState(QStringLiteral("OptionToolBar"), QByteArray());
    }
    // Without a drawing the start-up group's menus show.
    m_root.SetNoDocumentMode(m_documents.GetDocumentCount() == 0);
}

void ProgramCustomisation::Uninitialize()
{
    // The window is still there: its layout goes to the profile when the
    // profile is saved, after the window has gone.
    m_profileState.SaveDocumentWindowGeometry();
    m_root.SaveGroups();
    // Menus and tool bars that clients added last for the session only, and live in the tree the
    // root is about to clear: they leave it first, so that nothing released later reaches them.
    DisposeAutomationMenuItems();
    DisposeAutomationToolbarItems();
    m_root.Clear();
}

void ProgramCustomisation::MergeWorkspace(const QString& earlierFile, const QString& baseFile,
                                          const QString& changeSetFile, const QString& targetFile)
{
    MergeWorkspaceChanges(&m_root, earlierFile, baseFile, changeSetFile, targetFile);
}

bool ProgramCustomisation::MergeGroup(const QString& earlierFile, const QString& baselineFile,
                                      const QString& changeSetFile, const QString& targetFile)
{
    return MergeGroupChanges(m_root, earlierFile, baselineFile, changeSetFile, targetFile);
}

// The composition root: builds the program's parts in one order, links them
// to the services object and to each other, and takes them down again in the
// reverse order. The order, with why each part comes where it does:
//
//   1. dialogs and the unattended answers: every later step may ask a question;
//      the start-up script's end and its deletions, which the documents' seams reach
//   2. paper layouts, and the profile manager's parts (its messages,
//      variables, file locations, preference parts and migration)
//   3. the documents, then the profiles (they hear the documents' opens)
//      and the services' environment over the profiles
//   4. the editor, grip and document-manager reactors (attached only while
//      the platform runs), the host's variable sources and the database
//      services, which read the documents and profiles
//   5. the application registry
//   6. the adapters: window services, the nested wait, the command road, the
//      main-window link, the shell's command host and the document events
//   7. the links handed to the services, then the customisation root (the
//      services hand it out; it reads the documents through the window
//      services) and the preference display (it refreshes the root's tool bars)
//   8. the documents' seams, then the LISP engine's wiring
//   9. the hooks and reactors handed to the services and the process, and
//      the services' start-up steps (their parts come and go with the steps)
//
// Shut-down takes the LISP engine's wiring (step 8) down first, while the
// documents it serves still exist; it then unlinks what step 9 handed to the
// process (the shell's command host, the undo locator, the event filter's
// documents, the documents' reactors), closes every document, and takes down
// steps 8 to 1 in that order. The destructor below follows this list.
#include "automation/objects/AutomationApplication.h"
#include "app/ProgramComposition.h"
#include "app/ProgramHelpPage.h"
#include "app/StartupScriptDeletions.h"
#include "app/UnattendedScriptEnd.h"
#include "app/LispEngineWiring.h"
#include "app/EditorReactorWiring.h"

#include "app/DocumentEnvironmentWiring.h"
#include "app/ProgramCommandRoad.h"
#include "app/ProgramCompositionHelpers.h"
#include "app/ProgramCustomisation.h"
#include "app/ProgramDocumentEvents.h"
#include "app/ProgramMainWindowLink.h"
#include "app/ProgramModalWait.h"
#include "app/ProgramPreferenceDisplay.h"
#include "app/ProgramShellCommandHost.h"
#include "app/ProgramWindowServices.h"
#include "documents/DocumentEnvironment.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "profiles/CZrPreferencesGroups.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIIterator.h"

#include "app/AddOnApplicationEnvironment.h"
#include "app/CZrApplication.h"
#include "app/CZrApplicationsImpl.h"
#include "app/ProgramDatabaseServices.h"
#include "app/ProgramFileLocations.h"
#include "app/ProgramLogFolder.h"
#include "app/ProgramHostVariableSources.h"
#include "app/PointerTimes.h"
#include "app/ProgramMessageChannel.h"
#include "app/ProgramServicesEnvironment.h"
#include "app/StatusBarProgress.h"
#include "database/CZrRasterImageExplodeOverrule.h"
#include "platform/kernel/CZrRenderBaseGate.h"
#include "platform/kernel/CZrObjectTrackingGate.h"
#include "database/CZrLayoutPaper.h"
#include "database/DatabaseSysVarUndoTarget.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CZrScriptEngineImpl.h"
#include "documents/CZrDocumentManagerReactorImpl.h"
#include "documents/CZrEditorReactorImpl.h"
#include "documents/CZrGripUpdateReactorImpl.h"
#include "documents/UserInterfaceSteps.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "hostservices/HostServicesProfileVariables.h"
#include "platform/commands/ShellCommands.h"
#include "platform/dialogs/CZrFileDialog.h"
#include "platform/dialogs/QtUserDialogs.h"
#include "platform/dialogs/UnattendedAnswers.h"
#include "platform/dialogs/ZRDCL.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "profiles/PreferencesPartsFactory.h"
#include "profiles/ProfileMigrationImpl.h"
#include "services/CZrSystemServicesImpl.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QStandardPaths>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

ProgramComposition::ProgramComposition(CZrApplication& application, CZrSystemServicesImpl& services)
    : m_application(application), m_services(services)
{
    // 1. Offscreen, or started for an automation client, nobody sees a dialog:
    // questions take their defaults and say so, so that no run waits for ever.
    const bool nobodyAnswers = QGuiApplication::platformName() == QLatin1String("offscreen") ||
                               m_application.GetStartupSwitches().IsEmbedding();
    if (nobodyAnswers) {
        // Also on the error stream: a question asked before any window exists still reaches someone.
        auto report = [this](const QString& text) {
            std::fprintf(stderr, "%s\n", qUtf8Printable(text));
            WriteHostMessage(CZrString(text.toHtmlEscaped()));
        };
        m_dialogs = std::make_unique<QtUserDialogs>(report);
        if (!CZrMessageBox::HasAnswerer())
            m_unattendedAnswers = std::make_unique<CZrMessageBoxAnswererScope>(DefaultButtonAnswerer(report));
        // The print preview closes as Escape would: a plot nobody saw is not printed.
        m_previewDialog.SetUnattended([report](const QString& title) {
            report(UnattendedAnswerText(title, QStringLiteral("Print the previewed page?"), QStringLiteral("Close")));
        });
    } else {
        m_dialogs = std::make_unique<QtUserDialogs>();
    }
    // Only the offscreen platform has no display to hand a stopped script's session to.
    m_unattendedScript =
        std::make_unique<UnattendedScriptEnd>(QGuiApplication::platformName() == QLatin1String("offscreen"),
                                              [this](int exitStatus) { m_services.Quit(exitStatus); });
    m_startupScriptDeletions = std::make_unique<StartupScriptDeletions>(m_application);

    // 2. What the profiles report goes the host's way: kept until a drawing shows.
    m_layoutPaper = std::make_unique<CZrLayoutPaper>();
    m_profileMessages = std::make_unique<ProgramMessageChannel>(*this);
    m_profileVariables = std::make_unique<HostServicesProfileVariables>();
    m_fileLocations = std::make_unique<ProgramFileLocations>(m_services, m_profileManager, *m_profileMessages);
    m_preferenceParts = std::make_unique<PreferencesPartsFactory>();
    m_preferenceParts->SetServices(m_fileLocations.get());
    ProfileMigrationImpl::Setup migrationSetup;
    migrationSetup.services = m_fileLocations.get();
    m_migration = std::make_unique<ProfileMigrationImpl>(migrationSetup);

    // 3. The recent-file list hears the documents' opens from the first one on.
    m_documents = std::make_unique<CZrDocumentManagerImpl>();
    ProfileManagerSetup setup;
    setup.documentManager = m_documents.get();
    setup.messages = m_profileMessages.get();
    setup.startupProfileName = m_application.GetStartupSwitches().GetProfileName().toQString();
    setup.variables = m_profileVariables.get();
    setup.parts = m_preferenceParts.get();
    setup.migration = m_migration.get();
    m_profiles = std::make_unique<CZrProfileManagerImpl>(setup);
    m_profileManager = m_profiles.get();
    m_environment = std::make_unique<ProgramServicesEnvironment>(*m_profiles);
    m_pointerTimes = std::make_unique<PointerTimes>([this] { return CurrentPreferencesOf(*m_profiles); });
    m_preferenceParts->SetFolders(&m_profiles->GetFolders());
    m_migration->SetFolders(&m_profiles->GetFolders());

    // 4.
    m_editorReactor = std::make_unique<CZrEditorReactorImpl>(m_documents.get());
    m_gripReactor = std::make_unique<CZrGripUpdateReactorImpl>(m_documents.get());
    WireEditorReactorPanels(m_editorReactor->GetPanels(), m_windows, *m_environment, *m_documents);
    m_documentReactor = std::make_unique<CZrDocumentManagerReactorImpl>();
    m_variableSources = std::make_unique<ProgramHostVariableSources>(*m_profiles, *m_documents);
    m_databaseServices = std::make_unique<ProgramDatabaseServices>(*m_documents, *m_profiles);
    m_databaseServicesScope = std::make_unique<ScopedDatabaseServices>(m_databaseServices.get());

    // 5.
    m_applications = std::make_unique<CZrApplicationsImpl>(ServicesAddOnApplicationEnvironment());
    m_applications->Environment().startupScriptPath = [this] {
        CZrStartupSwitches& switches = m_application.GetStartupSwitches();
        const CZrString named = switches.GetScriptName();
        const CZrString path = switches.GetScriptPath();
        // A session nobody attends must not idle for ever on a script that never
        // runs: one not found (the search has told the user) or found but not a
        // file it can read (a folder, say) ends such a session at once.
        if (!named.isEmpty() && path.isEmpty())
            m_unattendedScript->NotRead(CZrString(
                QCoreApplication::translate("CZrStartupSwitches", "Cannot find script %1").arg(named.toQString())));
        else if (!named.isEmpty() &&
                 !(QFileInfo(path.toQString()).isFile() && QFileInfo(path.toQString()).isReadable()))
            m_unattendedScript->NotRead(CZrString(
                QCoreApplication::translate("CZrStartupSwitches", "Cannot read the script %1.").arg(path.toQString())));
        else if (!named.isEmpty()) {
            // A script the engine refuses (a line beyond its bound) ends it the same way.
            OdResBufPtr lines;
            CZrString refused;
            if (!CZrScriptEngineImpl::ReadScript(path, lines, &refused) && !refused.isEmpty())
                m_unattendedScript->NotRead(refused);
        }
        return path;
    };
    m_applications->Environment().runScript =
        [this, run = m_applications->Environment().runScript](CZrDocument* document, const CZrString& script) {
            if (run)
                m_unattendedScript->Run([&] { m_startupScriptDeletions->Run([&] { run(document, script); }); });
        };

    // 6.
    m_windowServices = std::make_unique<ProgramWindowServices>(m_application, m_services, *m_documents, *m_profiles,
                                                               m_host, m_windows);
    m_modalWait = std::make_unique<ProgramModalWait>(m_application.GetEventFilter(), *m_windowServices, m_windows,
                                                     *m_unattendedScript);
    m_commandRoad = std::make_unique<ProgramCommandRoad>(*m_documents);
    m_mainWindowLink = std::make_unique<ProgramMainWindowLink>(m_windows);
    m_shellCommandHost = std::make_unique<ProgramShellCommandHost>(m_services, m_windows);
    m_documentEvents = std::make_unique<ProgramDocumentEvents>(m_windows, m_hostMessages);

    // 7.
    m_services.SetLinks(&m_application, m_commandRoad.get(), m_dialogs.get(), m_environment.get());
    m_services.SetDocumentManager(m_documents.get());
    m_services.SetProfileManager(m_profiles.get());
    m_services.SetApplications(m_applications.get(), m_applications.get());
    m_customisation =
        std::make_unique<ProgramCustomisation>(m_services, *m_profiles, *m_documents, *m_windowServices, m_windows);
    m_windowServices->SetCustomisation(m_customisation.get());
    m_migration->SetChangeSets(m_customisation.get());
    m_variableSources->SetCleanScreenQuery(
        [this] { return m_customisation && m_customisation->Root().IsCleanScreen(); });
    m_preferenceDisplay =
        std::make_unique<ProgramPreferenceDisplay>(*m_windowServices, *m_profiles, *m_customisation, m_windows);
    m_preferenceParts->SetDisplayTarget(m_preferenceDisplay.get());
    // Each customisation group may bring a LISP file of its own beside it.
    m_applications->Environment().menuGroupFiles = [this] {
        QStringList files;
        const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(m_customisation->Root().CreateGroupIterator());
        for (; groups && !groups->IsDone(); groups->Next())
            if (const CZrUIGroup* group = groups->Current())
                files << group->GetFileName().toQString();
        return files;
    };

    // 8.
    FillDocumentEnvironment(m_documents->GetEnvironment(),
                            {m_application, m_services, *m_documents, *m_profiles, m_host, *m_applications,
                             *m_customisation, m_windows, *m_windowServices, *m_modalWait});
    m_documents->GetEnvironment().scriptStopped = [this](const CZrString& reason) {
        m_unattendedScript->Stopped(reason);
    };
    m_documents->GetEnvironment().scriptTokenRun = [this] {
        const bool drawingClosed = m_windows.DeleteWhatClosedDrawingsLeft();
        m_startupScriptDeletions->TokenRun(drawingClosed);
    };
    m_lispWiring = std::make_unique<LispEngineWiring>(*m_documents, *m_applications, m_applications->Environment(),
                                                      m_documents->GetEnvironment());

    // 9.
    InstallServicesHooks();
    m_documents->AddReactor(m_applications.get());
    m_documents->AddReactor(m_documentEvents.get());
    // Application-level variable changes record their undo in the active drawing.
    SetSysVarUndoDatabaseLocator(&ActiveDocumentSysVarUndoDatabase);
    m_application.GetEventFilter().SetDocuments(m_windowServices.get());
    SetShellCommandHost(m_shellCommandHost.get());
    InstallStartupHooks();
    InstallAutomationHooks();
}

ProgramComposition::~ProgramComposition()
{
    // 9. Nothing reaches the parts from outside any more, and no document is open.
    m_lispWiring.reset(); // first, while the documents it serves still exist
    if (GetShellCommandHost() == m_shellCommandHost.get())
        SetShellCommandHost(nullptr);
    SetSysVarUndoDatabaseLocator(nullptr);
    m_documents->RemoveReactor(m_documentEvents.get());
    m_application.GetEventFilter().SetDocuments(nullptr);
    m_documents->CloseAllDocuments();
    m_documents->RemoveReactor(m_applications.get());
    m_services.SetApplications(nullptr, nullptr);
    // 8. The documents' seams answer from the parts that go below.
    m_documents->GetEnvironment() = DocumentEnvironment();
    // 7.
    m_preferenceParts->SetDisplayTarget(nullptr);
    m_preferenceDisplay.reset();
    m_migration->SetChangeSets(nullptr);
    m_windowServices->SetCustomisation(nullptr);
    m_customisation.reset();
    // 6.
    m_documentEvents.reset();
    m_shellCommandHost.reset();
    m_mainWindowLink.reset();
    m_commandRoad.reset();
    m_modalWait.reset();
    m_windowServices.reset();
    // 5.
    m_applications.reset();
    // 4.
    m_databaseServicesScope.reset();
    m_databaseServices.reset();
    m_variableSources.reset();
    m_documentReactor.reset();
    m_gripReactor.reset();
    m_editorReactor.reset();
    // 3. A session that never showed a drawing still tells what its start-up found.
    m_hostMessages.PrintKept();
    m_environment.reset();
    m_profiles.reset();
    m_profileManager = nullptr;
    m_documents.reset();
    // 2.
    m_migration.reset();
    m_preferenceParts.reset();
    m_fileLocations.reset();
    m_profileVariables.reset();
    m_profileMessages.reset();
    m_layoutPaper.reset();
    // 1.
    m_startupScriptDeletions.reset();
    m_unattendedScript.reset();
    m_unattendedAnswers.reset();
    m_dialogs.reset();
}

void ProgramComposition::InstallServicesHooks()
{
    // Help opens the help file the profile names in the desktop's viewer for
    // it; without one, the program's own page, written afresh so that it lists
    // the commands there are now. Where nobody sees a window the page is only
    // written and named: a browser started there would wait for nobody.
    m_services.Hooks().openHelp = [this] {
        const auto say = [this](const QString& text) {
            m_services.WriteLineToCommandWindow(CZrString(text), ActiveDocument());
        };
        const QString named = ProgramHelpFile(m_profiles.get());
        if (QFileInfo(named).isFile()) {
            if (!QDesktopServices::openUrl(QUrl::fromLocalFile(named)))
                say(QCoreApplication::translate("ProgramComposition", "The help file %1 could not be opened.")
                        .arg(QDir::toNativeSeparators(named)));
            return;
        }
        const QString page = WriteProgramHelpPage(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                                  QStringLiteral("/help"));
        if (page.isEmpty()) {
            say(QCoreApplication::translate("ProgramComposition", "The help page could not be written."));
            return;
        }
        const bool shown = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                           !m_application.GetStartupSwitches().IsEmbedding() &&
                           QDesktopServices::openUrl(QUrl::fromLocalFile(page));
        say((shown ? QCoreApplication::translate("ProgramComposition", "Opening the help page %1")
                   : QCoreApplication::translate("ProgramComposition", "The help page is %1"))
                .arg(QDir::toNativeSeparators(page)));
    };
    m_services.Hooks().loadStartupApplications = [this] { m_applications->LoadStartupApplications(); };
    m_services.Hooks().unloadApplications = [this] { m_applications->UnloadAllApplications(); };
    m_services.Hooks().initialize = [this] {
        // Add-ons may make dialogs, and the file dialogs run, from here on.
        dlg_initialize();
        CZrFileDialog::Create();
        InitializeUserInterfaceSteps();
        m_customisation->Initialize();
    };
    m_services.Hooks().uninitialize = [this] {
        m_customisation->Uninitialize();
        UninitializeUserInterfaceSteps(*m_documents);
        CZrFileDialog::Destroy();
        return dlg_uninitialize();
    };
}

MainWindowServices& ProgramComposition::WindowServices()
{
    return *m_windowServices;
}

ServicesMainWindow& ProgramComposition::MainWindowLink()
{
    return *m_mainWindowLink;
}

void ProgramComposition::SetMainWindow(CZrMainWindowImpl* window)
{
    m_windows.SetMain(window);
    m_documents->GetEnvironment().mainWindow = window;
    m_variableSources->SetMainWindow(window);
    m_statusProgress.reset(window && window->GetStatusBarImpl() ? new StatusBarProgress(window->GetStatusBarImpl())
                                                                : nullptr);
    if (window)
        m_preferenceDisplay->ApplyCommandWindowPreferences();
}

CZrDocument* ProgramComposition::ActiveDocument()
{
    return m_documents ? m_documents->GetCurrentDocument() : nullptr;
}

CZrPreferencesGroups* ProgramComposition::CurrentPreferences() const
{
    return m_profiles ? CurrentPreferencesOf(*m_profiles) : nullptr;
}

bool ProgramComposition::SystemPreference(bool (*read)(CZrPreferencesSystem&)) const
{
    CZrPreferencesGroups* groups = CurrentPreferences();
    return groups && read(*groups->GetSystem());
}

void ProgramComposition::SetSystemPreference(void (*write)(CZrPreferencesSystem&))
{
    if (CZrPreferencesGroups* groups = CurrentPreferences())
        write(*groups->GetSystem());
}

void ProgramComposition::WriteHostMessage(const CZrString& text)
{
    m_hostMessages.Write(text, ActiveDocument());
}

void ProgramMessageChannel::Report(const QString& text)
{
    // Plain text (a profile named "<<unnamed profile>>", a path): the command
    // window shows markup.
    m_composition.WriteHostMessage(CZrString(text.toHtmlEscaped()));
}

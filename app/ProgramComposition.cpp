// The composition root: builds the program's subsystems in order, links them
// to the services object and takes them down again in reverse. What each link
// does lives in the files named after it (start-up steps, documents and the
// command road, document input, the main window, the shell's commands).
#include "automation/objects/AutomationApplication.h"
#include "app/ProgramComposition.h"
#include "app/LispEngineWiring.h"
#include "app/EditorReactorWiring.h"

#include "app/ProgramCustomisation.h"
#include "platform/kernel/CZrUIGroup.h"
#include "platform/kernel/CZrUIIterator.h"

#include "app/AddOnApplicationEnvironment.h"
#include "app/CZrApplication.h"
#include "app/CZrApplicationsImpl.h"
#include "app/ProgramDatabaseServices.h"
#include "app/ProgramFileLocations.h"
#include "app/ProgramLogFolder.h"
#include "app/ProgramHostVariableSources.h"
#include "app/ProgramMessageChannel.h"
#include "app/ProgramServicesEnvironment.h"
#include "app/StatusBarProgress.h"
#include "database/CZrRasterImageExplodeOverrule.h"
#include "platform/kernel/CZrRenderBaseGate.h"
#include "platform/kernel/CZrObjectTrackingGate.h"
#include "database/CZrLayoutPaper.h"
#include "database/DatabaseSysVarUndoTarget.h"
#include "documents/CZrDocumentManagerImpl.h"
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
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

ProgramComposition::ProgramComposition(CZrApplication& application, CZrSystemServicesImpl& services)
    : m_application(application), m_services(services)
{
    // Offscreen, or started for an automation client, nobody sees a dialog:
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
    } else {
        m_dialogs = std::make_unique<QtUserDialogs>();
    }
    m_layoutPaper = std::make_unique<CZrLayoutPaper>();
    // What the profiles report goes the host's way: kept until a drawing shows.
    m_profileMessages =
        std::make_unique<ProgramMessageChannel>([this](const QString& text) { WriteHostMessage(CZrString(text)); });
    m_profileVariables = std::make_unique<HostServicesProfileVariables>();
    m_fileLocations = std::make_unique<ProgramFileLocations>(m_services, m_profileManager);
    m_fileLocations->SetMessages([this](const QString& text) { WriteHostMessage(CZrString(text)); });
    m_preferenceParts = std::make_unique<PreferencesPartsFactory>();
    m_preferenceParts->SetServices(m_fileLocations.get());
    m_preferenceParts->SetDisplayTarget(this);
    ProfileMigrationImpl::Setup migrationSetup;
    migrationSetup.services = m_fileLocations.get();
    m_migration = std::make_unique<ProfileMigrationImpl>(migrationSetup);
    // The recent-file list hears the documents' opens from the first one on.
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
    m_preferenceParts->SetFolders(&m_profiles->GetFolders());
    m_migration->SetFolders(&m_profiles->GetFolders());
    m_editorReactor = std::make_unique<CZrEditorReactorImpl>(m_documents.get());
    m_gripReactor = std::make_unique<CZrGripUpdateReactorImpl>(m_documents.get());
    WireEditorReactorPanels(
        m_editorReactor->GetPanels(), [this] { return m_mainWindow.data(); }, m_environment.get(), m_documents.get());
    m_documentReactor = std::make_unique<CZrDocumentManagerReactorImpl>();
    m_variableSources = std::make_unique<ProgramHostVariableSources>(*m_profiles, *m_documents);
    m_databaseServices = std::make_unique<ProgramDatabaseServices>(*m_documents, *m_profiles);
    m_databaseServicesScope = std::make_unique<ScopedDatabaseServices>(m_databaseServices.get());
    m_applications = std::make_unique<CZrApplicationsImpl>(ServicesAddOnApplicationEnvironment());
    m_applications->Environment().startupScriptPath = [this] {
        return m_application.GetStartupSwitches().GetScriptPath();
    };
    FillDocumentEnvironment();
    m_lispWiring = std::make_unique<LispEngineWiring>(*m_documents, *m_applications, m_applications->Environment(),
                                                      m_documents->GetEnvironment());

    m_services.SetLinks(&m_application, this, m_dialogs.get(), m_environment.get());
    m_services.SetDocumentManager(m_documents.get());
    m_services.SetProfileManager(m_profiles.get());
    m_services.SetApplications(m_applications.get(), m_applications.get());
    // Help opens the profile's help file in the desktop's viewer for it.
    m_services.Hooks().openHelp = [this] {
        const QString help = ProgramHelpFile(m_profiles.get());
        if (QFileInfo(help).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(help)))
            return;
        const QString text =
            help.isEmpty() || !QFileInfo(help).isFile()
                ? QCoreApplication::translate("ProgramComposition", "No help file is installed.")
                : QCoreApplication::translate("ProgramComposition", "The help file %1 could not be opened.")
                      .arg(QDir::toNativeSeparators(help));
        m_services.WriteLineToCommandWindow(CZrString(text), ActiveDocument());
    };
    m_services.Hooks().loadStartupApplications = [this] { m_applications->LoadStartupApplications(); };
    m_services.Hooks().unloadApplications = [this] { m_applications->UnloadAllApplications(); };
    m_customisation = std::make_unique<ProgramCustomisation>(m_services, *m_profiles, *m_documents, *this,
                                                             [this] { return MainWindow(); });
    m_migration->SetChangeSets(m_customisation.get());
    // Each customisation group may bring a LISP file of its own beside it.
    m_applications->Environment().menuGroupFiles = [this] {
        QStringList files;
        const std::unique_ptr<CZrUIIterator<CZrUIGroup>> groups(m_customisation->Root().CreateGroupIterator());
        for (; groups && !groups->IsDone(); groups->Next())
            if (const CZrUIGroup* group = groups->Current())
                files << group->GetFileName().toQString();
        return files;
    };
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
    m_documents->AddReactor(m_applications.get());
    m_documents->AddReactor(this);
    // Application-level variable changes record their undo in the active drawing.
    SetSysVarUndoDatabaseLocator(&ActiveDocumentSysVarUndoDatabase);
    m_application.GetEventFilter().SetDocuments(this);
    SetShellCommandHost(this);
    InstallStartupHooks();
    InstallAutomationHooks();
}

ProgramComposition::~ProgramComposition()
{
    m_lispWiring.reset();
    if (GetShellCommandHost() == this)
        SetShellCommandHost(nullptr);
    SetSysVarUndoDatabaseLocator(nullptr);
    m_documents->RemoveReactor(this);
    m_application.GetEventFilter().SetDocuments(nullptr);
    m_documents->CloseAllDocuments();
    m_documents->RemoveReactor(m_applications.get());
    m_services.SetApplications(nullptr, nullptr);
    m_applications.reset();
    m_customisation.reset();
    m_variableSources.reset();
    m_databaseServicesScope.reset();
    // A session that never showed a drawing still tells what its start-up found.
    for (const CZrString& text : m_earlyHostMessages)
        std::fprintf(stderr, "%s\n", qUtf8Printable(text.toQString()));
    m_documents.reset();
}

void ProgramComposition::WriteHostMessage(const CZrString& text)
{
    // What the profile load reports comes before there is a window to show it.
    if (!m_mainWindow || !ActiveDocument()) {
        m_earlyHostMessages.push_back(text);
        return;
    }
    m_services.WriteLineToCommandWindow(text, nullptr);
}

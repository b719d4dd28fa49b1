#pragma once

#include "app/ProgramHostMessages.h"
#include "app/ProgramWindows.h"
#include "mainwindow/CZrPreviewDialogImp.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrGeomUtils.h"

#include <memory>

class AutomationWindows;
class CZrApplication;
class CZrApplicationsImpl;
class CZrDocument;
class CZrDocumentManagerImpl;
class CZrDocumentManagerReactorImpl;
class CZrEditorReactorImpl;
class CZrGripUpdateReactorImpl;
class CZrHostAppServicesImpl;
class CZrLayoutPaper;
class CZrMainWindowImpl;
class CZrMessageBoxAnswererScope;
class CZrObjectTrackingGate;
class CZrPreferencesGroups;
class CZrPreferencesSystem;
class CZrProfileManagerImpl;
class CZrRasterImageExplodeOverrule;
class CZrRenderBaseGate;
class CZrSystemServicesImpl;
class CZrUserDialogs;
class HostServicesProfileVariables;
class LispEngineWiring;
class MainWindowServices;
class PointerTimes;
class PreferencesPartsFactory;
class ProfileMigrationImpl;
class ProgramCommandRoad;
class ProgramCustomisation;
class ProgramDatabaseServices;
class ProgramDocumentEventsReactor;
class ProgramFileLocations;
class ProgramHostVariableSources;
class ProgramMainWindowLink;
class ProgramMessageChannel;
class ProgramModalWait;
class ProgramPreferenceDisplay;
class ProgramShellCommandHost;
class ProgramWindowServices;
class ScopedDatabaseServices;
class ServicesEnvironment;
class ServicesMainWindow;
class StartupScriptDeletions;
class StatusBarProgress;
class UnattendedScriptEnd;

// The composition root: it builds the program's parts in one order, links
// them to the services object and to each other, and takes them down in the
// reverse order (the list is at the top of ProgramComposition.cpp). Each
// interface the rest of the program reaches it by is a small adapter of its
// own, holding references to what it answers from:
//   ProgramWindowServices     the main window's and the nested wait's questions
//   ProgramModalWait          the nested wait of a document's input engine
//   ProgramCommandRoad        the services' road to running commands
//   ProgramMainWindowLink     what the services show through the main window
//   ProgramShellCommandHost   the shell's own commands
//   ProgramPreferenceDisplay  display preferences shown at once
//   ProgramDocumentEvents     documents and drawings coming and going
// The documents' own seams are filled in DocumentEnvironmentWiring.h's
// functions, and the services' start-up steps in PlatformStartupSteps.cpp and
// AutomationWiring.cpp.
class ProgramComposition final
{
public:
    ProgramComposition(CZrApplication& application, CZrSystemServicesImpl& services);
    ~ProgramComposition();
    ProgramComposition(const ProgramComposition&) = delete;
    ProgramComposition& operator=(const ProgramComposition&) = delete;

    CZrDocumentManagerImpl& Documents() { return *m_documents; }
    // Null outside the host-services start-up step.
    CZrHostAppServicesImpl* HostServices() { return m_host.get(); }
    CZrProfileManagerImpl* Profiles() { return m_profiles.get(); }
    // What the main window asks of the documents, views and profile.
    MainWindowServices& WindowServices();
    // What the services show through the main window.
    ServicesMainWindow& MainWindowLink();
    void SetMainWindow(CZrMainWindowImpl* window);
    CZrDocument* ActiveDocument();
    // System preferences that start-up reads: "UsePerformanceMonitor", "LoadMFCUI".
    bool SystemPreference(bool (*read)(CZrPreferencesSystem&)) const;
    void SetSystemPreference(void (*write)(CZrPreferencesSystem&));
    // The host services' messages, and start-up's own; kept until the first
    // drawing's window shows them.
    void WriteHostMessage(const CZrString& text);

private:
    // Help, the add-on applications and the user interface's start and end.
    void InstallServicesHooks();
    void InstallStartupHooks();
    // The Application object, the class objects and the channel with the automation step.
    void InstallAutomationHooks();
    CZrPreferencesGroups* CurrentPreferences() const;

    CZrApplication& m_application;
    CZrSystemServicesImpl& m_services;
    ProgramWindows m_windows;
    ProgramHostMessages m_hostMessages{m_services, m_windows};

    // Built with the composition, in this order (see ProgramComposition.cpp).
    std::unique_ptr<CZrUserDialogs> m_dialogs;
    // Answers the program's message boxes where nobody can (offscreen, embedded).
    std::unique_ptr<CZrMessageBoxAnswererScope> m_unattendedAnswers;
    // Ends a session with no display when its "-b" script stops on a failure.
    std::unique_ptr<StartupScriptDeletions> m_startupScriptDeletions;
    std::unique_ptr<UnattendedScriptEnd> m_unattendedScript;
    std::unique_ptr<CZrLayoutPaper> m_layoutPaper;
    // The profile manager's parts come before it and go after it.
    std::unique_ptr<ProgramMessageChannel> m_profileMessages;
    std::unique_ptr<HostServicesProfileVariables> m_profileVariables;
    // The file locations read the profiles through this, set once they exist.
    CZrProfileManagerImpl* m_profileManager = nullptr;
    std::unique_ptr<ProgramFileLocations> m_fileLocations;
    std::unique_ptr<PreferencesPartsFactory> m_preferenceParts;
    std::unique_ptr<ProfileMigrationImpl> m_migration;
    std::unique_ptr<CZrDocumentManagerImpl> m_documents;
    std::unique_ptr<CZrProfileManagerImpl> m_profiles;
    std::unique_ptr<PointerTimes> m_pointerTimes;
    std::unique_ptr<ServicesEnvironment> m_environment;
    // Opens each command's undo step; attached while the platform runs.
    std::unique_ptr<CZrEditorReactorImpl> m_editorReactor;
    std::unique_ptr<CZrGripUpdateReactorImpl> m_gripReactor;
    // Module events for drawings joining and leaving documents; attached with the editor reactor.
    std::unique_ptr<CZrDocumentManagerReactorImpl> m_documentReactor;
    std::unique_ptr<ProgramHostVariableSources> m_variableSources;
    // The database layer asks the documents for their command state while the shell runs.
    std::unique_ptr<ProgramDatabaseServices> m_databaseServices;
    std::unique_ptr<ScopedDatabaseServices> m_databaseServicesScope;
    std::unique_ptr<CZrApplicationsImpl> m_applications;
    std::unique_ptr<ProgramWindowServices> m_windowServices;
    std::unique_ptr<ProgramModalWait> m_modalWait;
    std::unique_ptr<ProgramCommandRoad> m_commandRoad;
    std::unique_ptr<ProgramMainWindowLink> m_mainWindowLink;
    std::unique_ptr<ProgramShellCommandHost> m_shellCommandHost;
    std::unique_ptr<OdStaticRxObject<ProgramDocumentEventsReactor>> m_documentEvents;
    std::unique_ptr<ProgramCustomisation> m_customisation;
    std::unique_ptr<ProgramPreferenceDisplay> m_preferenceDisplay;
    // Goes first, while the documents it serves still exist.
    std::unique_ptr<LispEngineWiring> m_lispWiring;
    std::unique_ptr<AutomationWindows> m_automationWindows;

    // Made and dropped by the services' start-up steps, or with the main window.
    std::unique_ptr<CZrHostAppServicesImpl> m_host;
    // Handed to the export library while the platform runs.
    CZrPreviewDialogImp m_previewDialog;
    std::unique_ptr<OdStaticRxObject<CZrRasterImageExplodeOverrule>> m_rasterExplode;
    // Geometry over entity paths, as the services hand it out (no data of its own).
    CZrGeomUtils m_geomUtils;
    std::unique_ptr<CZrRenderBaseGate> m_renderGate;
    std::unique_ptr<CZrObjectTrackingGate> m_trackingGate;
    // The host's progress meter draws here while the main window has a status bar.
    std::unique_ptr<StatusBarProgress> m_statusProgress;
};

// The program's share of the services' start-up and shut-down steps: the
// drawing platform with the program's editor, reactors and command modules,
// the host-application services, paper layouts, the variable dictionary and
// the profiles, each stopped in the reverse order.
#include "app/ProgramComposition.h"

#include "app/CZrApplication.h"
#include "app/CZrApplicationsImpl.h"
#include "app/PointerTimes.h"
#include "app/ProgramFileLocations.h"
#include "app/ProgramHostAppServices.h"
#include "app/ProgramHostVariableSources.h"
#include "app/StatusBarProgress.h"
#include "addon_api/CZrMouseHookCommand.h"
#include "database/CZrBagFilerImpl.h"
#include "database/CZrDatabaseImpl.h"
#include "database/CZrDbExtensionImpl.h"
#include "database/CZrLayoutPaper.h"
#include "database/CZrPDFKey.h"
#include "database/CZrRasterImageExplodeOverrule.h"
#include "database/CZrUndoControllerImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "documents/CZrDocumentManagerReactorImpl.h"
#include "documents/CZrEditorReactorImpl.h"
#include "documents/CZrGripUpdateReactorImpl.h"
#include "documents/CommandHistoryLog.h"
#include "hostservices/HostServicesProfileVariables.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrTTFDatabase.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/pdf/PdfModule.h"
#include "platform/raster/RxRasterServices.h"
#include "platform/render/CZrEditor.h"
#include "platform/render/CZrObjectTrackingGateImpl.h"
#include "platform/render/CZrPainterRendererImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"

#include <QFontDatabase>
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "services/CZrSystemServicesImpl.h"
#include "sysvars/dictionary/SystemVariableDictionary.h"

// The command modules built into the program; registered while the platform runs.
void RegisterStartupCommandModules();
void UnregisterStartupCommandModules();

void ProgramComposition::InstallStartupHooks()
{
    using Step = PlatformStartup::Step;
    PlatformStartup& startup = m_services.Startup();
    startup.SetStartHook(Step::Platform, [this] {
        odInitialize(m_services.GetOdRxSystemServices());
        // The program's editor replaces the platform's before any reactor is attached.
        RegisterProgramEditor();
        m_services.SetEditor(ProgramEditor().get());
        RegisterStartupCommandModules();
        RegisterRasterServicesModule();
        RegisterPdfModule();
        m_editorReactor->Attach();
        m_gripReactor->Attach();
        m_documents->AddReactor(m_documentReactor.get());
        CZrDatabaseImpl::rxInit();
        CZrUndoControllerImpl::rxInit();
        CZrBagFilerImpl::rxInit();
    });
    startup.SetStopHook(Step::Platform, [this] {
        m_documents->CloseAllDocuments();
        odrxDynamicLinker()->unloadAll();
        m_editorReactor->Detach();
        m_gripReactor->Detach();
        m_documents->RemoveReactor(m_documentReactor.get());
        ClearHistoryCommands(); // the session's command log ends with the platform
        UnregisterStartupCommandModules();
        UnregisterRasterServicesModule();
        UnregisterPdfModule();
        CZrBagFilerImpl::rxUninit();
        CZrUndoControllerImpl::rxUninit();
        CZrDatabaseImpl::rxUninit();
        m_services.SetEditor(nullptr);
        odUninitialize();
        m_application.RemoveTranslators();
    });
    // The platform's hooks into the program exist before any host services,
    // variable or module, and go only after everything that could call them.
    // The services hand out the program's per-object cache (kept by those
    // hooks) and its geometry over entity paths.
    startup.SetStartHook(Step::ExtensionServices, [this] {
        InstallPlatformExtensions();
        auto* hooks = dynamic_cast<CZrDbExtensionImpl*>(GetZrDbExtension());
        m_services.SetObjectManager(hooks ? &hooks->ObjectManager() : nullptr);
        m_services.SetGeomUtils(&m_geomUtils);
    });
    startup.SetStopHook(Step::ExtensionServices, [this] {
        m_services.SetGeomUtils(nullptr);
        m_services.SetObjectManager(nullptr);
        UninstallPlatformExtensions();
    });
    // Drawings are painted into pictures through the render library, and the
    // headless services reach its object tracking through a gate of their own.
    startup.SetStartHook(Step::RenderBase, [this] {
        m_renderGate = std::make_unique<CZrRenderBaseGateImpl>();
        SetZrRenderBaseGate(m_renderGate.get());
        m_trackingGate = std::make_unique<CZrObjectTrackingGateImpl>();
        SetZrObjectTrackingGate(m_trackingGate.get());
    });
    startup.SetStopHook(Step::RenderBase, [this] {
        SetZrObjectTrackingGate(nullptr);
        m_trackingGate.reset();
        SetZrRenderBaseGate(nullptr);
        m_renderGate.reset();
    });
    // Text styles find their TrueType faces among the program's own fonts and
    // the system's, listed when text first asks for one.
    startup.SetStartHook(Step::TextEngine, [] {
        CZrTTFDatabase::installMaker([fonts = FontsFolderOf(CZrUtils::applicationDirPath().toQString()).toQString()] {
            return CZrTTFDatabase::fromSystem(fonts);
        });
    });
    startup.SetStopHook(Step::TextEngine, [] { CZrTTFDatabase::uninstall(); });
    // The add-ons' mouse hook is reached through its hidden command, which
    // holds the process's mouse reactor while it is on the command stack.
    startup.SetStartHook(Step::MouseHookCommand, [] { RegisterHRTMouseHookCommand(); });
    startup.SetStopHook(Step::MouseHookCommand, [] { UnregisterHRTMouseHookCommand(); });
    // Exploding a raster image gives its boundary's lines.
    startup.SetStartHook(Step::Overrule, [this] {
        m_rasterExplode = std::make_unique<OdStaticRxObject<CZrRasterImageExplodeOverrule>>();
        AddRasterImageExplodeOverrule(m_rasterExplode.get());
    });
    startup.SetStopHook(Step::Overrule, [this] {
        RemoveRasterImageExplodeOverrule(m_rasterExplode.get());
        m_rasterExplode.reset();
    });
    // The PDF underlay module turns rendered pages into images through the
    // program's colour key, which replaces the base key it keeps.
    startup.SetStartHook(Step::PdfExtensions, [] {
        InstallPdfKeyPEImpl();
        InstallPDFKeyExtension();
    });
    startup.SetStopHook(Step::PdfExtensions, [] {
        UninstallPDFKeyExtension();
        UninstallPdfKeyPEImpl();
    });
    startup.SetStartHook(Step::HostAppServices, [this] {
        m_host = std::make_unique<OdStaticRxObject<ProgramHostAppServices>>();
        m_host->SetMessageSink([this](const CZrString& text) { WriteHostMessage(text); });
        m_host->SetFontUi({
            [this](const CZrString& name, bool report, OdRxObject* database, int hint) {
                return m_services.FindFile(name, report, database, hint);
            },
            [this](const CZrString& drawing, bool isXRef, OdString& password) {
                return m_services.GetPassword(drawing, isXRef, password);
            },
            [] { return QFontDatabase::families(); },
            [this](int fontType, const CZrString& fontName) { return m_services.AskFontFile(fontType, fontName); },
        });
        m_host->SetDrawingReadUi({
            [this](const CZrString& text, const CZrString& caption, int flags) {
                return m_services.MessageBox(text, caption, flags);
            },
            [this](const CZrString& line) { m_services.WriteLineToCommandWindow(line, ActiveDocument()); },
            [this] {
                CZrPreferencesGroups* groups = CurrentPreferences();
                return groups && groups->GetOpenSave()->GetTryRecovery();
            },
        });
        m_host->SetVariableSources(m_variableSources.get());
        m_host->newProgressMeter()->setStatusBarLocator(
            [this]() -> ProgressStatusBar* { return m_statusProgress.get(); });
        m_services.SetHostAppServices(m_host.get());
        m_profileVariables->SetHost(m_host.get());
        m_fileLocations->SetHost(m_host.get());
    });
    startup.SetStopHook(Step::HostAppServices, [this] {
        m_fileLocations->SetHost(nullptr);
        m_profileVariables->SetHost(nullptr);
        m_services.SetHostAppServices(nullptr);
        m_host->SetVariableSources(nullptr);
        m_host.reset();
    });
    // Paper layouts answer the platform's paper requests through the program.
    startup.SetStartHook(Step::LayoutPaper, [this] { m_layoutPaper->Attach(); });
    startup.SetStopHook(Step::LayoutPaper, [this] { m_layoutPaper->Detach(); });
    // Previews of plots are shown in the program's dialog.
    startup.SetStartHook(Step::DialogsAndPlot, [this] { CZrPlPreviewEngine::SetPreviewDialog(&m_previewDialog); });
    startup.SetStopHook(Step::DialogsAndPlot, [] { CZrPlPreviewEngine::SetPreviewDialog(nullptr); });

    // Commands, scripts, add-ons and automation reach every variable by name.
    startup.SetStartHook(Step::SystemVariables, [] { registerSystemVariables(); });
    startup.SetStartHook(Step::Profiles, [this] {
        m_profiles->AddReactor(m_applications.get());
        m_profiles->AddReactor(m_pointerTimes.get());
        if (!m_profiles->Initialize())
            m_services.Quit(0);
    });
    startup.SetStopHook(Step::Profiles, [this] {
        m_profiles->Terminate();
        m_profiles->RemoveReactor(m_applications.get());
        m_profiles->RemoveReactor(m_pointerTimes.get());
    });
}

// The program's start-up sequence, its event loop and its shut-down.
#include "app/AfterWindowDrawn.h"
#include "app/CZrApplication.h"
#include "automation/module/CZrCOMModule.h"
#include "app/CZrStartupSwitches.h"
#include "app/CrashHeap.h"
#include "app/CrashReporting.h"
#include "app/FirstExpose.h"
#include "app/HeldPointerEnter.h"
#include "app/GraphicsDriverCheck.h"
#include "app/InstanceHandOver.h"
#include "app/LoadTranslators.h"
#include "app/MainWindowLayout.h"
#include "app/PerformanceDataShortcut.h"
#include "app/OptionalModules.h"
#include "app/ProgramComposition.h"
#include "app/SplashProgressDisplay.h"
#include "app/StartupSplash.h"
#include "app/StartupArguments.h"
#include "app/StartupHeap.h"
#include "database/CZrUndoSpillFile.h"
#include "database/DatabaseServices.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"
#include "platform/crash/CrashHandlers.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/FontDatabaseWarmUp.h"
#include "platform/kernel/ZrAssert.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/db/DrawingReadInAdvance.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/render/SpatialIndexWhileReading.h"
#include "platform/resources/CZrResources.h"
#include "services/PlatformStartup.h"
#include "shared/CustomEventTypes.h"

#include <QDir>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QResource>
#include <QSplashScreen>
#include <QWindow>

#include <iostream>
#include <memory>
#include <utility>

#include "documents/CViVOROModule.h"

namespace {

CZrSettings* CurrentSettings(CZrApplication& application)
{
    CZrProfileManagerImpl* profiles = application.Composition().Profiles();
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

// The program's mark at the sizes window decorations ask for.
QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48}) {
        // Read as the PNG images they are: a reader left to find the format
        // loads every image module to ask each one.
        QImageReader reader(QStringLiteral(":/icon/program-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

// A run that was killed leaves its undo file behind, often of many megabytes:
// those of runs that ended go, from the folder this run spills into and from
// the system's, where the default or an earlier setting put them. Listing the
// system's temporary folder, which holds every program's leftovers, is work
// the first picture never needs: the sweep runs once the window is drawn, or
// as the event loop ends when a script ended the run before that.
class UndoFilesOfEndedRunsSweep
{
public:
    explicit UndoFilesOfEndedRunsSweep(CZrApplication& application) : m_application(application) {}

    void RunOnce()
    {
        if (std::exchange(m_done, true))
            return;
        const QString folder = UndoSpillFolder(m_application.Composition().HostServices());
        CZrUndoSpillFile::RemoveFilesOfEndedRuns(folder);
        if (QDir(folder) != QDir(QDir::tempPath()))
            CZrUndoSpillFile::RemoveFilesOfEndedRuns(QDir::tempPath());
    }

private:
    CZrApplication& m_application;
    bool m_done = false;
};

// The drawing named on the command line is read on a thread of its own from
// here on, while the rest of the start-up runs and the window is built; its
// open takes the read over. The database is made here, on the window's
// thread, as the host makes one.
void ReadStartupDrawingAhead(DrawingReadInAdvance& ahead, CZrHostAppServicesImpl* host,
                             SpatialIndexWhileReading& indexWhileReading)
{
    if (!host || !ahead.Readable())
        return;
    OdRxClass* databaseClass = host->databaseClass();
    OdDbDatabasePtr database = databaseClass ? OdDbDatabase::cast(databaseClass->create()) : OdDbDatabasePtr();
    if (database.isNull())
        return;
    // The lines enter the drawing's spatial index as the thread reads them.
    ahead.Start(database, [&indexWhileReading](OdDbDatabase* read) { indexWhileReading.beginDxfIn(read); });
    host->setReadInAdvance(&ahead);
}

} // namespace

// The program itself; the automation module's entry runs it unless a
// registration switch ends the process first.
static int OrvelMain(int argc, char** argv)
{
    // The font configuration loads while the application object is made;
    // the font database's fill below takes it over.
    FontConfigurationLoad fontConfiguration;
    zrInit();
    int exitCode = 0;
    {
        auto extendedApi = std::make_unique<CZrExtendedApiModule>();
        auto userInterfaceModule = std::make_unique<CZrMFCUIImpl>();
        // The LISP engine from the program folder; without it LISP is refused with a message.
        auto lispModule = std::make_unique<CViVOROModule>();
        CViVOROModule* lisp = lispModule.get();
        CZrIncrementalTimerHelper startupTimer("main: startup", true, true);

        ApplyArgumentsFromEnvironment(argc, argv);
        const CZrResources resources;
        QCoreApplication::setOrganizationName(resources.getManufacturer());
        QCoreApplication::setOrganizationDomain(resources.getUrl());
        QCoreApplication::setApplicationName(resources.getProgramName());

        CZrApplication application(argc, argv);
        // The fonts are found beside the platform's start-up; the window's
        // first font is the first to need them.
        FontDatabaseWarmUp fonts(&fontConfiguration);
        SetApplicationDirPath(CZrString(QCoreApplication::applicationDirPath()));
        SetApplicationFilePath(CZrString(QCoreApplication::applicationFilePath()));
        ReportSwitchErrors(application.GetStartupSwitches(), std::cerr);

        if (HandOverOrRegister(application, argc, argv)) {
            zrUninit();
            return 0;
        }
        if (application.GetStartupSwitches().IsPerformanceMonitor())
            CZrIncrementalTimerManager::instance().enable(true);
        {
            CZrIncrementalTimerHelper timer("main: application.initialize", true, true);
            application.registerInstance(false);
        }
        SetIgnoreAll(application.GetStartupSwitches().IsIgnoreAll());
        {
            CZrIncrementalTimerHelper timer("main: registerResource", true, true);
            SetZrApplication(&application);
            QResource::registerResource(QCoreApplication::applicationDirPath() + QDir::separator() +
                                        QStringLiteral("resource.rcc"));
        }
        LoadTranslators(application, 0);
        QSplashScreen splash{QPixmap()};
        const bool embedding = application.GetStartupSwitches().IsEmbedding();
        if (!application.GetStartupSwitches().IsNoLogo() && !embedding) {
            CZrIncrementalTimerHelper timer("main: doSplash", true, true);
            ShowSplash(splash);
        }
        QApplication::setWindowIcon(ProgramIcon());
        SplashProgressDisplay progress(&splash);
        if (!embedding) {
            CZrIncrementalTimerHelper timer("main: splash.showMessage", true, true);
            splash.showMessage(QString(), Qt::AlignLeft | Qt::AlignBottom, Qt::black);
            CZrAppDataManager::instance().SetDisplay(&progress);
        }
        // The start-up's web request (and the network it needs) waits until
        // the window is drawn.
        application.GetSystemServices().HoldStartupRequest();
        // A drawing's lines enter its view's spatial index as the drawing is read.
        SpatialIndexWhileReading indexWhileReading;
        DrawingReadInAdvance startupDrawing(application.GetStartupSwitches().GetDrawingPath().toQString());
        {
            CZrIncrementalTimerHelper timer("main: InitializeDWGDirect", true, true);
            // The drawing named on the command line is read from the moment
            // the platform's classes and the host services are there: the
            // later steps (the variables' owners, the profiles, the modules)
            // are not needed for it.
            PlatformStartup& startup = application.GetSystemServices().Startup();
            startup.SetStartHook(PlatformStartup::Step::Classes, [&] {
                if (!application.GetSystemServices().IsQuitting())
                    ReadStartupDrawingAhead(startupDrawing, application.Composition().HostServices(),
                                            indexWhileReading);
            });
            application.InitializeDWGDirect(extendedApi.get(), userInterfaceModule.get(), lisp);
            startup.SetStartHook(PlatformStartup::Step::Classes, {});
        }
        UseCustomAssert(true);
        // The translations follow the LANGUAGE variable from now on.
        LanguageTranslatorsReactor languageReactor(application);
        OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor().get());
        if (!editor.isNull()) {
            editor->addReactor(languageReactor.asRxObject());
            editor->addReactor(&indexWhileReading);
        }
        {
            CZrIncrementalTimerHelper timer("main: zrMFCUIImpl, zrExtendedApiImpl", true, true);
            if (application.Composition().SystemPreference(
                    [](CZrPreferencesSystem& system) { return system.GetLoadMFCUI(); }))
                userInterfaceModule->Load();
            extendedApi->Load();
            // The LISP module is loaded when a document first runs LISP.
        }

        CZrMainWindowImpl* mainWindow = nullptr;
        CZrSystemServicesImpl& services = application.GetSystemServices();
        // Outlives the window, whose drawn-window hook runs it.
        UndoFilesOfEndedRunsSweep undoSweep(application);
        // The pointer's entry into the window waits for the start to be drawn.
        QPointer<HeldPointerEnter> heldEnter;
        if (!services.IsQuitting()) {
            {
                CZrIncrementalTimerHelper timer("main: pMainWindow", true, true);
                fonts.Wait();
                mainWindow = new CZrMainWindowImpl(&application.Composition().WindowServices());
                application.SetMainWindow(mainWindow);
                application.MainFrameCreated(mainWindow);
                QObject::connect(&application, &CZrSingleApplication::messageReceived, mainWindow,
                                 &CZrMainWindowImpl::handleMessage);
                application.setActivationWindow(mainWindow);
                QObject::connect(mainWindow, &CZrMainWindowImpl::needToShow, &application,
                                 &CZrSingleApplication::activateWindow);
                new PerformanceDataShortcut(mainWindow); // owned by the window
            }
            CheckGraphicsDriver(application);
            {
                CZrIncrementalTimerHelper timer("main: zrMFCUIImpl.Initialize", true, true);
                userInterfaceModule->Initialize();
                extendedApi->Initialize();
                application.LoadStartupApplications();
            }
            {
                CZrIncrementalTimerHelper timer("main: pMainWindow->show", true, true);
                ShowMainWindow(*mainWindow, CurrentSettings(application),
                               application.GetStartupSwitches().IsMinimised());
                if (QWindow* handle = mainWindow->windowHandle())
                    heldEnter = new HeldPointerEnter(*handle);
                mainWindow->SetStartupComplete(true);
                // Waits for the window's first expose, splash screen or
                // not: the start-up drawing opens into the window's real
                // size, so a saved view comes back as it was saved.
                if (!embedding) {
                    WaitForFirstExpose(*mainWindow);
                    splash.close();
                }
            }
            CZrIncrementalTimerManager& timers = CZrIncrementalTimerManager::instance();
            if (!timers.isEnabled() && application.Composition().SystemPreference([](CZrPreferencesSystem& system) {
                    return system.GetUsePerformanceMonitor();
                }))
                timers.enable(true);
            QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
            if (!services.IsQuitting()) {
                CrashHandlers::SetChildHeapSwitch(&UseCrashHeap);
                InstallCrashReporting(application);
                QCoreApplication::postEvent(
                    mainWindow, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::OpenStartupDrawing)));
                // Handed over behind the start-up drawing's open, the held
                // work waits for the paint that shows the drawing.
                new AfterWindowDrawn(*mainWindow, [&services, &undoSweep, heldEnter] {
                    if (heldEnter)
                        heldEnter->Release();
                    services.ReleaseStartupRequest();
                    undoSweep.RunOnce();
                });
                // Drawings handed over while start-up ran follow the start-up drawing.
                application.DeliverPendingMessages();
                exitCode = QApplication::exec();
                undoSweep.RunOnce();
                UninstallCrashReporting();
            } else {
                // A start that failed never ran the event loop: the process
                // ends with the code the failure asked for.
                exitCode = services.QuitCode();
            }
            application.UnloadApplications();
            extendedApi->Uninitialize();
            userInterfaceModule->Uninitialize();
            application.MainFrameDestroyed(mainWindow);
            application.SetMainWindow(nullptr);
            delete mainWindow;
        } else {
            // Start-up failed (a module missing): the failure's code.
            exitCode = services.QuitCode();
        }
        if (!editor.isNull()) {
            editor->removeReactor(languageReactor.asRxObject());
            editor->removeReactor(&indexWhileReading);
        }
        editor = OdEditorImplPtr();
        if (CZrHostAppServicesImpl* host = application.Composition().HostServices())
            host->setReadInAdvance(nullptr);
        startupDrawing.Drop();
        CZrAppDataManager::instance().SetDisplay(nullptr);
        UseCustomAssert(false);
        application.UninitializeDWGDirect();
        extendedApi->Unload();
        userInterfaceModule->Unload();
        SetZrApplication(nullptr);
    }
    zrUninit();
    return exitCode;
}

int main(int argc, char** argv)
{
    PrepareStartupHeap();
    // The registry store lies in the maker's configuration folder, for the
    // registration switches as for the running program.
    const CZrResources resources;
    QCoreApplication::setOrganizationName(resources.getManufacturer());
    return CZrCOMModule::Instance().Entry(argc, argv, &OrvelMain);
}

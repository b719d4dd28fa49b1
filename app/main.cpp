// The program's start-up sequence, its event loop and its shut-down.
#include "app/CZrApplication.h"
#include "app/CZrStartupSwitches.h"
#include "app/LoadTranslators.h"
#include "app/MainWindowLayout.h"
#include "app/OptionalModules.h"
#include "app/ShellParts.h"
#include "app/SplashProgressDisplay.h"
#include "app/StartupArguments.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/dialogs/CZrMessageBox.h"
#include "platform/render/CZrDriverBlacklist.h"
#include "mainwindow/CZrMainWindowImpl.h"
#include "profiles/CZrPreferencesGroups.h"
#include "profiles/CZrProfileManagerImpl.h"
#include "shared/CZrProfile.h"
#include "shared/CZrSettings.h"
#include "platform/kernel/CZrIncrementalTimerManager.h"
#include "platform/kernel/ZrAssert.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/resources/CZrResources.h"
#include "platform/win/SingleInstanceChannel.h"
#include "shared/InstanceArguments.h"
#include "shared/CustomEventTypes.h"

#include <QDir>
#include <QFileInfo>
#include <QResource>
#include <QScreen>
#include <QSplashScreen>

#include <algorithm>

#include <iostream>
#include <memory>

class CViVOROModule;

namespace {

// The text handed to a running instance: every argument of this start. A
// drawing named relative to this start's working folder is handed over with
// its full path, since the running instance works in another folder.
QString InstanceMessage(CZrApplication& application, int argc, char** argv)
{
    if (application.GetStartupSwitches().GetDrawingName().isEmpty())
        return QString(); // without a drawing nothing is handed over
    const QString drawing = application.GetStartupSwitches().GetDrawingName().toQString();
    const QStringList arguments = QCoreApplication::arguments();
    QStringList message;
    for (int i = 0; i < argc; ++i) {
        QString argument = i < arguments.size() ? arguments[i] : QString::fromLocal8Bit(argv[i]);
        if (i > 0 && argument == drawing && QFileInfo(argument).isRelative() && QFileInfo::exists(argument))
            argument = QFileInfo(argument).absoluteFilePath();
        message << argument;
    }
    return JoinInstanceArguments(message);
}

// Hands the drawing to a running instance, or makes this start the running
// instance, as one step under the channel's lock. True when this process is
// done (the running instance took the drawing).
bool HandOverOrRegister(CZrApplication& application, int argc, char** argv)
{
    SingleInstanceChannel& channel = application.Channel();
    // A running instance still starting up answers once its event loop runs,
    // which under load can take longer than a few seconds.
    switch (channel.ClaimOrHandOver(InstanceMessage(application, argc, argv), 20000)) {
    case SingleInstanceChannel::Claim::HandedOver:
        return true;
    case SingleInstanceChannel::Claim::Registered:
        return false;
    case SingleInstanceChannel::Claim::Running:
        std::cerr << "Another instance of the program is running; drawings started later are handed to that one."
                  << std::endl;
        return false;
    case SingleInstanceChannel::Claim::Failed:
        std::cerr << "This instance cannot be found by later starts: " << channel.LastError().toStdString() << std::endl;
        return false;
    }
    return false;
}

CZrSettings* CurrentSettings(CZrApplication& application)
{
    CZrProfileManagerImpl* profiles = application.Parts().Profiles();
    CZrProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    return profile ? profile->GetSettings() : nullptr;
}

// The splash image laid over what lay behind it on the desktop, so that its
// translucent edges fade into the screen. Where the desktop cannot be grabbed
// (the offscreen platform, Wayland) the image is shown as it is.
QImage BlendOverDesktop(const QImage& foreground)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return foreground;
    const QSize desktop = screen->size();
    const QPixmap grab = screen->grabWindow(0, (desktop.width() - foreground.width()) / 2,
                                            (desktop.height() - foreground.height()) / 2, foreground.width(),
                                            foreground.height());
    if (grab.isNull())
        return foreground;
    const QImage background = grab.toImage().convertToFormat(QImage::Format_RGB32);
    QImage blended = foreground.convertToFormat(QImage::Format_ARGB32);
    const int width = std::min(background.width(), blended.width());
    const int height = std::min(background.height(), blended.height());
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            const QRgb f = blended.pixel(x, y);
            const QRgb b = background.pixel(x, y);
            const int a = qAlpha(f);
            auto channel = [a](int fc, int bc) {
                const int v = a * fc + (255 - a) * bc + 128;
                return (v + (v >> 8)) >> 8;
            };
            blended.setPixel(x, y, qRgba(channel(qRed(f), qRed(b)), channel(qGreen(f), qGreen(b)),
                                         channel(qBlue(f), qBlue(b)), 255));
        }
    }
    return blended;
}

void ShowSplash(QSplashScreen& splash)
{
    QPixmap image(QStringLiteral(":/images/splash.png"));
    if (image.isNull())
        return;
    splash.setPixmap(image);
    splash.setPixmap(QPixmap::fromImage(BlendOverDesktop(image.toImage())));
    splash.show();
}

// The graphics driver against the render library's list, warned about at most once.
void CheckGraphicsDriver(CZrApplication& application)
{
    ShellParts& parts = application.Parts();
    const bool checkBackBuffer =
        parts.SystemPreference([](CZrPreferencesSystem& system) { return system.GetCheckBackBufferIssues(); });
    CZrIncrementalTimerHelper timer("main: CZrDriverBlacklist", true, true);
    CZrDriverBlacklist blacklist;
    if (blacklist.IsDriverBlackListed()) {
        const CZrResources resources;
        QString text = QCoreApplication::translate(
                           "CZrOverallWindowGL",
                           "Your graphics driver version (%1) is known to be very unstable and can cause unexpected "
                           "graphics artifacts or even crashes. Please update your graphics driver.")
                           .arg(blacklist.GetBlackListedDriverInfo());
        const QString support = resources.getDriverProblemsSupportUrl();
        if (!support.isEmpty())
            text += QCoreApplication::translate("CZrOverallWindowGL", "<p>Visit for help: <a href=\"%1\">%1</a></p>")
                        .arg(support);
        const bool abort = checkBackBuffer &&
                           CZrMessageBox::critical(nullptr,
                                                   QCoreApplication::translate("CZrOverallWindowGL", "Driver incompatibility"),
                                                   text, QMessageBox::Abort | QMessageBox::Ignore,
                                                   QMessageBox::Abort) == QMessageBox::Abort;
        if (abort)
            application.GetSystemServices().Quit(0);
        else
            parts.SetSystemPreference([](CZrPreferencesSystem& system) { system.SetCheckBackBufferIssues(false); });
    }
    if (CZrHostAppServicesImpl* host = parts.HostServices()) {
        if (blacklist.IsBackBufferProblem() && checkBackBuffer) {
            host->setDEBUGMODE(0);
            parts.SetSystemPreference([](CZrPreferencesSystem& system) { system.SetCheckBackBufferIssues(false); });
        }
        const auto options = host->getDEVOPTIONS();
        if (blacklist.IsIntelProblem() && (options & 8) == 0)
            host->setDEVOPTIONS(options | 8);
    }
    blacklist.WriteGLInfoFile(true);
}

} // namespace

int main(int argc, char** argv)
{
    zrInit();
    int exitCode = 0;
    {
        auto extendedApi = std::make_unique<CZrExtendedApiModule>();
        auto userInterfaceModule = std::make_unique<CZrMFCUIImpl>();
        CViVOROModule* lisp = nullptr; // no LISP engine module is installed on this platform
        CZrIncrementalTimerHelper startupTimer("main: startup", true, true);

        ApplyArgumentsFromEnvironment(argc, argv);
        const CZrResources resources;
        QCoreApplication::setOrganizationName(resources.getManufacturer());
        QCoreApplication::setOrganizationDomain(resources.getUrl());
        QCoreApplication::setApplicationName(resources.getProgramName());

        CZrApplication application(argc, argv);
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
            QResource::registerResource(QCoreApplication::applicationDirPath() + QDir::separator() + QStringLiteral("resource.rcc"));
        }
        LoadTranslators(application, 0);
        QSplashScreen splash{QPixmap()};
        const bool embedding = application.GetStartupSwitches().IsEmbedding();
        if (!application.GetStartupSwitches().IsNoLogo() && !embedding) {
            CZrIncrementalTimerHelper timer("main: doSplash", true, true);
            ShowSplash(splash);
        }
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/icon/program.ico")));
        SplashProgressDisplay progress(&splash);
        if (!embedding) {
            CZrIncrementalTimerHelper timer("main: splash.showMessage", true, true);
            splash.showMessage(QString(), Qt::AlignLeft | Qt::AlignBottom, Qt::black);
            CZrAppDataManager::instance().SetDisplay(&progress);
        }
        {
            CZrIncrementalTimerHelper timer("main: InitializeDWGDirect", true, true);
            application.InitializeDWGDirect(extendedApi.get(), userInterfaceModule.get(), lisp);
        }
        UseCustomAssert(true);
        // The translations follow the LANGUAGE variable from now on.
        LanguageTranslatorsReactor languageReactor(application);
        OdEditorImplPtr editor = OdEditorImpl::cast(odedEditor().get());
        if (!editor.isNull())
            editor->addReactor(languageReactor.asRxObject());
        {
            CZrIncrementalTimerHelper timer("main: zrMFCUIImpl, zrExtendedApiImpl", true, true);
            if (application.Parts().SystemPreference([](CZrPreferencesSystem& system) { return system.GetLoadMFCUI(); }))
                userInterfaceModule->Load();
            extendedApi->Load();
        }

        CZrMainWindowImpl* mainWindow = nullptr;
        CZrSystemServicesImpl& services = application.GetSystemServices();
        if (!services.IsQuitting()) {
            {
                CZrIncrementalTimerHelper timer("main: pMainWindow", true, true);
                mainWindow = new CZrMainWindowImpl(&application.Parts());
                application.SetMainWindow(mainWindow);
                application.MainFrameCreated(mainWindow);
                QObject::connect(&application, &CZrSingleApplication::messageReceived, mainWindow,
                                 &CZrMainWindowImpl::handleMessage);
                application.setActivationWindow(mainWindow);
                QObject::connect(mainWindow, &CZrMainWindowImpl::needToShow, &application,
                                 &CZrSingleApplication::activateWindow);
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
                ShowMainWindow(*mainWindow, CurrentSettings(application), application.GetStartupSwitches().IsMinimised());
                mainWindow->SetStartupComplete(true);
                if (!embedding)
                    splash.finish(mainWindow);
            }
            CZrIncrementalTimerManager& timers = CZrIncrementalTimerManager::instance();
            if (!timers.isEnabled() &&
                application.Parts().SystemPreference([](CZrPreferencesSystem& system) { return system.GetUsePerformanceMonitor(); }))
                timers.enable(true);
            QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application, &QCoreApplication::quit);
            if (!services.IsQuitting()) {
                QCoreApplication::postEvent(mainWindow, new QEvent(CustomEventTypes::AsQtType(CustomEventTypes::OpenStartupDrawing)));
                // Drawings handed over while start-up ran follow the start-up drawing.
                application.DeliverPendingMessages();
                exitCode = QApplication::exec();
            }
            SaveMainWindowLayout(*mainWindow, CurrentSettings(application));
            application.UnloadApplications();
            extendedApi->Uninitialize();
            userInterfaceModule->Uninitialize();
            application.MainFrameDestroyed(mainWindow);
            application.SetMainWindow(nullptr);
            delete mainWindow;
        }
        if (!editor.isNull())
            editor->removeReactor(languageReactor.asRxObject());
        editor = OdEditorImplPtr();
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

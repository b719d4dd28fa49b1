/*
 * Exercises the system services object through fakes for the main window, the application, the
 * command road and the dialogs, which record what reaches them and return preset answers.
 * Initialize and Uninitialize are counted: the first start registers the object globally and loads
 * the feature modules, and the last matching shut-down undoes both. The global service pointers,
 * built-in module table, injected version record and registered editor are shared by the whole
 * process, so a test that changes one has to put it back. Startup tests set their links,
 * environment and request URL before calling Initialize.
 */
#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdEditorReactor.h"
#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/commands/ShellCommands.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/win/VersionInfo.h"
#include "services/ServicesMainWindow.h"
#include "shared/CustomEventTypes.h"
#include "tests/services/FoldersEnvironment.h"
#include "tests/services/TestApplication.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QLocale>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>

namespace {

// Counts the announcements that commands are waiting, not the commands themselves, and hands each
// event on to QObject so normal handling is unchanged.
class EventCounter : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == CustomEventTypes::AsQtType(CustomEventTypes::RunPostedCommand))
            ++posted;
        return QObject::event(e);
    }
    int posted = 0;
};

// Keeps the order of written texts and of disabled states, so a test can compare whole sequences.
// Writing reports success each time.
class FakeMainWindow : public ServicesMainWindow
{
public:
    bool WriteCommandText(const QString& text, CZrDocument*) override
    {
        written << text;
        return true;
    }
    void SetMainWindowDisabled(bool disabled, bool) override { states << disabled; }
    void ShowPropertiesWindow(bool) override {}
    QObject* EventTarget() override { return &target; }
    QString StatusMessage() override { return {}; }
    void SetStatusMessage(const QString&) override {}

    QStringList written;
    QList<bool> states;
    EventCounter target;
};

// The queue is never emptied by the fake itself. A test clears it to play the part of the program
// having run the posted commands.
class FakeApplication : public ServicesApplication
{
public:
    ServicesMainWindow* MainWindow() override { return window; }
    CZrMainFrame* MainFrame() override { return nullptr; }
    std::size_t PostedCommandCount() override { return queue.size(); }
    void AppendPostedCommand(const OdResBufPtr& chain) override { queue.push_back(chain); }
    void RemoveTranslators() override { ++translatorRemovals; }

    // Null until a test assigns one, which also covers the time before the main window exists.
    ServicesMainWindow* window = nullptr;
    std::vector<OdResBufPtr> queue;
    int translatorRemovals = 0;
};

// Records the mode and the text of each evaluation side by side instead of running anything.
class FakeCommandRoad : public ServicesCommandRoad
{
public:
    bool IsCommandOutputSuppressed(CZrDocument*, bool) override { return suppressed; }
    OdResBufPtr RunExpression(bool commandMode, const CZrExpressionParserData&, const OdResBufPtr& chain) override
    {
        modes << commandMode;
        // A null chain is recorded as an empty text, so modes and texts keep the same length.
        texts << (chain.isNull() ? QString() : chain->getString().toQString());
        return OdResBuf::newRb(OdResBuf::kRtNone);
    }
    // Reads pairs of a type code and a UTF-16 text until the code 5000. The arguments 1000,
    // _CIRCLE, 5000 give a chain of one item, and 5000 as the first code gives a null chain.
    OdResBufPtr BuildResBufChainFromArgs(int firstTypeCode, va_list pairs) override
    {
        OdResBufPtr head;
        OdResBuf* last = nullptr;
        // The next type code is read in the loop's step, after the text of the current pair. The
        // closing 5000 has no text after it, so the loop must end before another argument is
        // fetched.
        for (int type = firstTypeCode; type != 5000; type = va_arg(pairs, int)) {
            OdResBufPtr item = OdResBuf::newRb(type, OdString(va_arg(pairs, const char16_t*)));
            if (last)
                last->setNext(item.get());
            else
                head = item;
            // A plain pointer is enough for the tail, because the head or the previous item's link
            // keeps the item alive after the smart pointer of this turn is gone.
            last = item.get();
        }
        return head;
    }
    bool suppressed = false;
    QList<bool> modes;
    QStringList texts;
};

class FakeDialogs : public CZrUserDialogs
{
public:
    std::optional<MessageBoxButton> ShowMessageBox(const MessageBoxRequest& request) override
    {
        boxes << request;
        return answer;
    }
    std::optional<QString> AskDrawingPassword(const QString&) override { return password; }
    int RunFileDialog(const FileDialogRequest&, QStringList* chosen) override
    {
        ++fileDialogs;
        *chosen = {QStringLiteral("/a.dxf")};
        return OdRoadResult::kNormal;
    }
    QList<MessageBoxRequest> boxes;
    std::optional<MessageBoxButton> answer = MessageBoxButton::Ok;
    // Left empty, it stands for a user who cancelled the prompt.
    std::optional<QString> password;
    int fileDialogs = 0;
};

// The services object is declared last and is therefore destroyed first, while the fakes it was
// linked to still exist. The links carry no environment, so tests that need one call SetLinks
// again.
class ServicesObjectTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }
    void SetUp() override
    {
        services.SetLinks(&app, &road, &dialogs, nullptr);
        // No test talks to a web server it did not start.
        services.SetStartupRequestUrl(QUrl());
    }

    FakeMainWindow window;
    FakeApplication app;
    FakeCommandRoad road;
    FakeDialogs dialogs;
    CZrSystemServicesImpl services;
};

// The event means that the queue has something in it, so a post that finds commands already
// waiting adds to the queue without a second event.
TEST_F(ServicesObjectTest, ARunOfPostsFiresOnePostedCommandEvent)
{
    app.window = &window;
    services.PostCommand(OdResBuf::newRb(1000, OdString(u"_LINE")));
    services.PostCommandList(1000, u"_CIRCLE", 5000);
    // Delivers the events posted to the target straight away, with no event loop needed.
    QCoreApplication::sendPostedEvents(&window.target);
    EXPECT_EQ(window.target.posted, 1);
    ASSERT_EQ(app.queue.size(), 2u);
    EXPECT_EQ(app.queue[1]->getString().toQString(), QStringLiteral("_CIRCLE"));

    // Once the queue was emptied, the next post announces itself again.
    app.queue.clear();
    services.PostCommand(OdResBuf::newRb(1000, OdString(u"_ARC")));
    QCoreApplication::sendPostedEvents(&window.target);
    // The count is cumulative: one event for the first two posts and one for the post after the
    // queue was cleared.
    EXPECT_EQ(window.target.posted, 2);
}

TEST_F(ServicesObjectTest, CommandWindowTextHonoursSuppressionExceptForTheDirectForms)
{
    const CZrString abc(u"ABC");
    services.WriteToCommandWindow(abc, nullptr); // no main window yet: dropped
    EXPECT_TRUE(window.written.isEmpty());

    app.window = &window;
    services.WriteLineToCommandWindow(abc, nullptr);
    road.suppressed = true;
    services.WriteToCommandWindow(abc, nullptr);
    services.PrintMessage(abc);
    services.PutTextToCommandWindow(abc, nullptr);
    // The first entry is the line form, sent before suppression and carrying its own leading
    // newline. Of the three calls made under suppression, a single one gets through.
    EXPECT_EQ(window.written, (QStringList{QStringLiteral("\nABC"), QStringLiteral("ABC")}));
}

// The first argument set to true disables the window. The depth goes 1, 2, 1, so the window is
// told once to disable, and it is enabled only when the depth is back at 0.
TEST_F(ServicesObjectTest, NestedDisablingReachesTheWindowOnlyAtTheOutermostPair)
{
    app.window = &window;
    services.EnableMainWindow(true, false, 0);
    services.EnableMainWindow(true, false, 0);
    services.EnableMainWindow(false, false, 0);
    EXPECT_EQ(window.states, QList<bool>{true});
    services.EnableMainWindow(false, false, 0);
    // An enable without a matching disable sends nothing, so a surplus call cannot repeat the
    // enabling.
    services.EnableMainWindow(false, false, 0);
    EXPECT_EQ(window.states, (QList<bool>{true, false}));
}

TEST_F(ServicesObjectTest, MessageBoxesPasswordsAndFileDialogsGoThroughTheDialogSeam)
{
    dialogs.answer = MessageBoxButton::No;
    // The button chosen in the dialog comes back as a number, 7 for No, and an empty caption is
    // replaced by a default one.
    EXPECT_EQ(services.MessageBox(CZrString(u"Save?"), CZrString(), 0x24), 7);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Alert"));

    OdString password(u"kept");
    // A cancelled prompt must leave the caller's password as it was. An accepted one is stored in
    // upper case, so secret becomes SECRET.
    EXPECT_FALSE(services.GetPassword(CZrString(u"a.dxf"), false, password));
    EXPECT_EQ(password.toQString(), QStringLiteral("kept"));
    dialogs.password = QStringLiteral("secret");
    EXPECT_TRUE(services.GetPassword(CZrString(u"a.dxf"), false, password));
    EXPECT_EQ(password.toQString(), QStringLiteral("SECRET"));

    // Without a place to store the path the call fails before any dialog opens, so the user is
    // never asked for a choice that would be lost.
    EXPECT_EQ(services.GetFileName(nullptr, nullptr, 0, 2, {}, {}, {}, {}, nullptr, nullptr, 0, nullptr),
              OdRoadResult::kError);
    EXPECT_EQ(dialogs.fileDialogs, 0);
    CZrString path(u"old");
    EXPECT_EQ(services.GetFileName(nullptr, &path, 0, 2, {}, {}, {}, {}, nullptr, nullptr, 0, nullptr),
              OdRoadResult::kNormal);
    EXPECT_EQ(path.toQString(), QStringLiteral("/a.dxf"));
}

// Whether options are passed decides the mode, even when they are default-constructed as here: a
// null pointer gives false, an address gives true.
TEST_F(ServicesObjectTest, EvaluatedTextIsAMacroWithoutOptionsAndCommandTextWithThem)
{
    services.EvaluateString(CZrString(u"_LINE"), nullptr);
    const CZrExpressionParserData options;
    services.EvaluateString(CZrString(u"_ARC"), &options);
    services.EvaluateList(&options, 1000, u"_CIRCLE", 5000);
    EXPECT_EQ(road.modes, (QList<bool>{false, true, true}));
    EXPECT_EQ(road.texts, (QStringList{QStringLiteral("_LINE"), QStringLiteral("_ARC"), QStringLiteral("_CIRCLE")}));
}

// The inner scope ends without Uninitialize, so the destructor alone has to withdraw both global
// pointers. Left behind, they would point at a dead object.
TEST_F(ServicesObjectTest, AnObjectDestroyedWhileInitialisedLeavesNoDanglingRegistration)
{
    {
        CZrSystemServicesImpl scoped;
        scoped.SetStartupRequestUrl(QUrl());
        scoped.Initialize(nullptr, nullptr, nullptr);
        ASSERT_EQ(GetZrSystemServices(), &scoped);
    }
    EXPECT_EQ(GetZrSystemServices(), nullptr);
    EXPECT_EQ(odSystemServices(), nullptr);
}

TEST_F(ServicesObjectTest, TheVersionComesFromTheProgramsRecordOrTheBuiltInText)
{
    VersionInfo info;
    info.productVersion = QStringLiteral("2026.3.7");
    VersionInfo::inject(info);
    int major = 0, minor = 0, build = 0;
    EXPECT_TRUE(services.GetFileVersion(&major, &minor, &build));
    // Only the last two digits of the year count as the major version, so 2026.3.7 is read as 26,
    // 3 and 7.
    EXPECT_EQ(QList<int>({major, minor, build}), QList<int>({26, 3, 7}));
    // The build number is padded to three digits, giving 007. The built-in text used without a
    // record is returned as it stands.
    EXPECT_EQ(services.GetVersionString().toQString(), QStringLiteral("26.3.007"));

    info.present = false;
    VersionInfo::inject(info);
    EXPECT_FALSE(services.GetFileVersion(&major, nullptr, nullptr));
    EXPECT_EQ(services.GetVersionString().toQString(), QStringLiteral("26.1.0"));
    // The injected record holds for the whole process and would otherwise change the version seen
    // by later tests.
    VersionInfo::resetInjection();
}

TEST_F(ServicesObjectTest, QuittingIsKnownAtOnce)
{
    EXPECT_FALSE(services.IsQuitting());
    // No event loop is running, so the flag must be set by the call itself and cannot depend on a
    // later turn of the loop.
    services.Quit(5);
    EXPECT_TRUE(services.IsQuitting());
}

TEST_F(ServicesObjectTest, ModelerKindsByClassName)
{
    EXPECT_EQ(CZrSystemServicesImpl::ModelerGeometryCreatorKind(nullptr), 0);
    EXPECT_EQ(CZrSystemServicesImpl::ModelerGeometryCreatorKind("OdModelerGeometryCreatorABImpl"), 1);
    EXPECT_EQ(CZrSystemServicesImpl::ModelerGeometryCreatorKind("OdSpaModelerCreatorImpl"), 2);
    // The same letters in lower case give 3 instead of 2, so the comparison is case-sensitive.
    EXPECT_EQ(CZrSystemServicesImpl::ModelerGeometryCreatorKind("odspamodelercreatorimpl"), 3);
    EXPECT_EQ(services.GetModelerGeometryCreatorKind(), 0);
}

// A factory for the built-in module table. The module does nothing, which is enough where a test
// only asks whether a name can be loaded.
OdRxModulePtr makeEmptyModule()
{
    return OdRxObjectImpl<OdRxModule>::createObject();
}

// The list leaves out one module that startup needs. That failure is reported and ends the
// program, yet the object stays registered, so the counting of nested starts can be checked in the
// same run.
TEST_F(ServicesObjectTest, StartupRegistersOnlyWhileInitialisedAndReportsAMissingModuleOnce)
{
    const QStringList present = {"ZRGripPoints",  "ZRProperties", "TD_DynBlocks",
                                 "ZREvalWatcher", "ZRCommands",   "ZRDimCommands"};
    for (const QString& name : present)
        odrxRegisterBuiltInModule(OdString(name), &makeEmptyModule);

    // Holds only if earlier tests withdrew their registration, since the pointer is shared by the
    // whole process.
    EXPECT_EQ(GetZrSystemServices(), nullptr);
    services.Initialize(nullptr, nullptr, nullptr);
    EXPECT_EQ(GetZrSystemServices(), &services);
    EXPECT_EQ(odSystemServices(), services.GetOdRxSystemServices());
    ASSERT_EQ(dialogs.boxes.size(), 1); // ZRCurves is missing
    EXPECT_EQ(dialogs.boxes[0].icon, MessageBoxIcon::Critical);
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith(QStringLiteral("Failed to load modules.")));
    EXPECT_TRUE(services.IsQuitting());
    EXPECT_EQ(services.QuitCode(), 1); // the process ends with a failure
    // The missing module does not undo the others: those found remain loaded until the last
    // shut-down.
    EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(u"ZRCommands")).isNull());

    services.Initialize(nullptr, nullptr, nullptr);
    // Two starts need two shut-downs. The count goes from 2 to 1 here, so the registration must
    // survive, and the second call removes it and unloads the modules.
    services.Uninitialize();
    EXPECT_EQ(GetZrSystemServices(), &services);
    services.Uninitialize();
    EXPECT_EQ(GetZrSystemServices(), nullptr);
    EXPECT_EQ(odSystemServices(), nullptr);
    EXPECT_TRUE(odrxDynamicLinker()->getModule(OdString(u"ZRCommands")).isNull());
    // The inner shut-down must not remove the translators, so two calls of Uninitialize lead to
    // one removal.
    EXPECT_EQ(app.translatorRemovals, 1);

    // The built-in table outlives this test, and an empty module left in it could be loaded by a
    // later start.
    for (const QString& name : present)
        odrxUnregisterBuiltInModule(OdString(name));
}

} // namespace

namespace {

TEST_F(ServicesObjectTest, StartupSendsOneRequestToTheConfiguredWebServer)
{
    // Held, the request waits until it is released (the program releases it
    // once its window is drawn); it is sent all the same, once.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        QTcpServer server;
        ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
        // Has to be set anew in each pass, because every server gets a different free port.
        services.SetStartupRequestUrl(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())));
        if (held)
            services.HoldStartupRequest();
        // The manager is created on first use, so a null pointer here is the sign that nothing has
        // been sent.
        EXPECT_EQ(services.GetHttp(), nullptr);
        services.Initialize(nullptr, nullptr, nullptr);
        if (held) {
            EXPECT_EQ(services.GetHttp(), nullptr) << "nothing is sent before the release";
            services.ReleaseStartupRequest();
        }
        EXPECT_NE(services.GetHttp(), nullptr);
        QNetworkAccessManager* const sender = services.GetHttp();
        services.ReleaseStartupRequest(); // a second release sends nothing more
        EXPECT_EQ(services.GetHttp(), sender);

        QByteArray request;
        QElapsedTimer timer;
        timer.start();
        QTcpSocket* peer = nullptr;
        // Client and server share this thread, so the loop must keep processing events for either
        // to make progress. The header may arrive in pieces, so they are collected until the blank
        // line that ends it, or for 5 seconds at most.
        while (timer.elapsed() < 5000 && !request.contains("\r\n\r\n")) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Only the first connection is taken. A second one would stay pending and be caught by
            // the check after the loop.
            if (!peer && server.hasPendingConnections())
                peer = server.nextPendingConnection();
            if (peer)
                request += peer->readAll();
        }
        EXPECT_TRUE(request.startsWith("GET / HTTP/1.1")) << request.constData();
        EXPECT_FALSE(server.hasPendingConnections()) << "one request";

        services.Uninitialize();
        EXPECT_EQ(services.GetHttp(), nullptr);
    }
}

TEST_F(ServicesObjectTest, AStartThatNeverUsesTheNetworkSetsNoneOfItUp)
{
    // With no web server to ask at start and nothing downloaded, neither the
    // proxy settings file nor the disk cache is touched.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FoldersEnvironment environment;
    environment.folder = folder.path();
    // Only a path is given and the folder is not created, so its later existence proves that the
    // services made it.
    environment.cache = folder.filePath(QStringLiteral("cache"));
    services.SetLinks(&app, &road, &dialogs, &environment);
    services.Initialize(nullptr, nullptr, nullptr);
    EXPECT_EQ(services.GetHttp(), nullptr);
    EXPECT_FALSE(services.ProxyConfigFilePath().isEmpty());
    services.Uninitialize();
    EXPECT_FALSE(QFileInfo::exists(environment.cache));
    EXPECT_FALSE(QFileInfo::exists(services.ProxyConfigFilePath()));

    // Used once, the manager comes with both, and the settings are written.
    services.Initialize(nullptr, nullptr, nullptr);
    // Asking for the manager is the first use: it sets up the disk cache at once, and the settings
    // file is there by the time the shut-down has finished.
    ASSERT_NE(services.GetNetworkAccessManager(), nullptr);
    EXPECT_TRUE(QFileInfo(environment.cache).isDir());
    const QString settings = services.ProxyConfigFilePath();
    services.Uninitialize();
    EXPECT_TRUE(QFileInfo::exists(settings));
}

} // namespace

namespace {

// Plays the stored settings in memory. The saved language starts empty and is overwritten by the
// services, so a test can read back what they stored.
class LanguageEnvironment : public ServicesEnvironment
{
public:
    std::optional<int> SavedSystemLanguage() override { return saved; }
    void SetSavedSystemLanguage(int language) override { saved = language; }
    void ClearMenuFile() override { ++menuClears; }
    std::optional<int> saved;
    int menuClears = 0;
};

// Marks the notice before a change with an opening angle bracket and the one after it with a
// closing one, so a single list shows both the variable and the order.
class LanguageListener : public OdEditorReactor
{
public:
    void sysVarWillChange(const OdDbDatabase*, const OdString& name) override { heard << u'<' + name.toQString(); }
    void sysVarChanged(const OdDbDatabase*, const OdString& name) override { heard << u'>' + name.toQString(); }
    QStringList heard;
};

TEST_F(ServicesObjectTest, TheLanguageIsAnnouncedAtStartAndTheMenuResetOnlyWhenItChanged)
{
    const int system = int(QLocale::system().language());
    // Must differ from the machine's language whatever that is: French is used on a German system
    // and German on all others.
    const int other = system == int(QLocale::German) ? int(QLocale::French) : int(QLocale::German);
    OdEditorImplPtr editor = odedCreateEditor();
    OdStaticRxObject<LanguageListener> listener;
    editor->addReactor(&listener);

    // Two starts are played through. With the saved language equal to the system's the menu file
    // is kept, and with a different one it is cleared once. The announcement is expected in both.
    for (const auto& [saved, clears] : {std::pair{system, 0}, std::pair{other, 1}}) {
        // The platform's shut-down withdraws the editor; each start gets it anew.
        odedRegisterEditor(editor.get());
        LanguageEnvironment environment;
        environment.saved = saved;
        listener.heard.clear();
        services.SetLinks(&app, &road, &dialogs, &environment);
        services.Initialize(nullptr, nullptr, nullptr);
        EXPECT_EQ(environment.menuClears, clears);
        EXPECT_EQ(listener.heard, (QStringList{QStringLiteral("<LANGUAGE"), QStringLiteral(">LANGUAGE")}));
        services.Uninitialize();
        // After either start the stored language is the system's, so the next start would find no
        // change and leave the menu alone.
        EXPECT_EQ(environment.saved, system);
    }
    // The listener is a local object and has to leave the editor before it goes out of scope. The
    // editor's global registration is withdrawn for the same reason.
    editor->removeReactor(&listener);
    odedRegisterEditor(nullptr);
}

} // namespace

namespace {

// The counterpart of the start with a missing module: with the program's own modules registered,
// no message box appears and no quit is requested.
TEST_F(ServicesObjectTest, WithTheProgramsModulesStartUpIsQuietAndShutDownUnloadsThem)
{
    RegisterStartupCommandModules();
    services.Initialize(nullptr, nullptr, nullptr);
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.value(0).text.toStdString();
    EXPECT_FALSE(services.IsQuitting());
    for (const QString& name : PlatformStartup::CountedFeatureModules() + PlatformStartup::CountedCommandModules())
        EXPECT_FALSE(odrxDynamicLinker()->getModule(OdString(name)).isNull()) << name.toStdString();

    // Folders are remembered in the host services' variables.
    ASSERT_NE(services.GetHostAppServices(), nullptr);
    // Only the folder part is remembered: /work/lib/arrow.shp is stored as /work/lib/ with its
    // closing slash. Kind 3 ends up in the shape folder variable and is read back through the same
    // number.
    services.StoreFolderPath(3, CZrString(u"/work/lib/arrow.shp"));
    EXPECT_EQ(services.GetHostAppServices()->getLASTSHAPEFOLDER().toQString(), QStringLiteral("/work/lib/"));
    CZrString folder;
    services.GetFolderPath(3, folder, nullptr);
    EXPECT_EQ(folder.toQString(), QStringLiteral("/work/lib/"));

    services.Uninitialize();
    // Stronger than checking single names: no module at all may stay loaded after the last
    // shut-down.
    EXPECT_EQ(odrxDynamicLinker()->numModules(), 0u);
    EXPECT_EQ(services.GetHostAppServices(), nullptr);
    UnregisterStartupCommandModules();
}

} // namespace

/*
 * Checks how the customisation root loads, reloads and saves its group files, how it keeps window
 * state in a settings store, and how it notices user input. Most tests first set `mainFile` or
 * `language` and write XML below the fixture's directory, then call Initialize, so the files have
 * to exist by then. Errors and notices raised on the way are compared through `xmlErrors` and
 * `information`. Tests that need a window, a profile or a second root install an Environment of
 * callbacks, which are asked at call time and so follow later changes to the test's variables.
 */
#include "CustomisationTestSupport.h"

#include "platform/kernel/CZrUIReactor.h"
#include "profiles/CZrSettingsImpl.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QWidget>

namespace {

using RootTest = CustomisationTest;

TEST_F(RootTest, LanguageFoldersFollowTheCodes)
{
    EXPECT_EQ(root.GetLanguageFolderName(9), "/chinese/simplified/");
    EXPECT_EQ(root.GetLanguageFolderName(1), "/german/");
    // All three codes end in the English folder, so even a negative code yields a usable path
    // instead of an empty one.
    for (int code : {2, 21, -1})
        EXPECT_EQ(root.GetLanguageFolderName(code), "/english/") << code;
}

TEST_F(RootTest, InitializeLoadsTheStartupMenuTheMainFileAndItsPartialFiles)
{
    QDir(dir.path()).mkpath("bin");
    WriteStartupMenu();
    QDir(dir.path()).mkpath("UI");
    mainFile = Path("UI/menu.xml");
    // Partial names are relative to the main file's folder. The list names extra.xml, which is
    // loaded from beside menu.xml, and menu.xml itself, which must not be loaded a second time.
    WriteFile(mainFile, "<ui><partial_file_list><partial_file file_name=\"extra.xml\"/>"
                        "<partial_file file_name=\"menu.xml\"/></partial_file_list>"
                        "<group name=\"Main\" id=\"{m}\"/></ui>");
    WriteFile(Path("UI/extra.xml"), "<ui><group name=\"Extra\" id=\"{e}\"/></ui>");
    language = 1; // no German start-up menu: the English one is taken
    root.Initialize();

    ASSERT_NE(root.GetStartupGroup(), nullptr);
    EXPECT_EQ(root.GetActiveMenus()->GetCount(), 1u);
    ASSERT_NE(root.GetMainGroup(), nullptr);
    EXPECT_TRUE(root.GetMainGroup()->IsMainGroup());
    EXPECT_NE(root.FindGroup(CZrString("Extra")), nullptr);
    // Main and Extra make two. The start-up group is held apart from this count, and the refused
    // partial file adds nothing.
    EXPECT_EQ(root.GetGroupCount(), 2);
    // The main file named again as a partial file is refused.
    EXPECT_EQ(information, (QStringList{"Loading customization file / Partial customization file cannot be the same "
                                        "as the main customization file"}));
    // Clean screen is a state of the main window: without one nothing changes.
    root.SetCleanScreen(true);
    EXPECT_FALSE(root.IsCleanScreen());
    EXPECT_NE(root.GetActiveToolbars(), nullptr);

    // Saved where they were read from, the partial file beside the main one.
    const QString working = QDir::currentPath();
    // The save runs from an empty working directory. If a partial file's relative name were
    // resolved against that directory, extra.xml would turn up in cwd and the isEmpty check would
    // fail.
    QDir(dir.path()).mkpath("cwd");
    QDir::setCurrent(Path("cwd"));
    EXPECT_TRUE(root.SaveGroups());
    // The current directory belongs to the whole process, so it is put back before any expectation
    // is checked and before later tests run.
    QDir::setCurrent(working);
    EXPECT_TRUE(QDir(Path("cwd")).isEmpty());
    // The tag was written by hand as a self-closing element. Finding it with a plain closing
    // bracket shows that the file really was rewritten and not just left alone.
    EXPECT_TRUE(ReadFile(Path("UI/extra.xml")).contains("<group name=\"Extra\" id=\"{e}\">"));
    EXPECT_TRUE(ReadFile(mainFile).contains("<partial_file file_name=\"extra.xml\"/>"));
}

// The start-up and main files parsed ahead are what Initialize reads, once:
// a later reload reads the files as they are then.
TEST_F(RootTest, TheFilesParsedAheadAreWhatInitializeReads)
{
    WriteStartupMenu();
    QDir(dir.path()).mkpath("UI");
    mainFile = Path("UI/menu.xml");
    WriteFile(mainFile, "<ui><group name=\"Main\" id=\"{m}\"><toolbars><toolbar UID=\"T\" name=\"Bar\" "
                        "definition_ref=\"\"/></toolbars></group></ui>");
    // Both files must be on disk and `mainFile` set before this call, and it must come before
    // Initialize, which takes over the parsed trees.
    root.ParseFilesAhead();
    root.Initialize();

    ASSERT_NE(root.GetStartupGroup(), nullptr);
    EXPECT_EQ(Q(root.GetStartupGroup()->GetName()), "Startup");
    ASSERT_NE(root.GetMainGroup(), nullptr);
    EXPECT_EQ(Q(root.GetMainGroup()->GetName()), "Main");
    EXPECT_EQ(root.GetMainGroup()->GetToolbars()->GetCount(), 1u);
    EXPECT_TRUE(xmlErrors.isEmpty());
    UIXmlNode tree;
    // Initialize has already consumed the tree, so there is none left to take. A tree still kept
    // here would let a later reload work from outdated content.
    EXPECT_FALSE(root.TakeParsedAhead(mainFile, tree));
}

TEST_F(RootTest, AReloadReadsTheFilesAgainOnlyWithAMainWindow)
{
    // Notes the notifications in the order they arrive, so one list comparison checks both their
    // number and their sequence.
    struct Reloads : CZrUIReactor
    {
        void NotifyReloading() override { seen << "reloading"; }
        void NotifyReloaded() override { seen << "reloaded"; }
        QStringList seen;
    } reactor;
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(Path("profile.xml"), nullptr);
    QWidget window;
    // The mainWindow callback reads this flag on each call, so the test can make a window appear
    // later without installing a new environment.
    bool withWindow = false;
    CZrUIImpl::Environment environment;
    environment.mainCustomizationFile = [this] { return mainFile; };
    environment.programFolder = [this] { return Path("bin"); };
    environment.mainWindow = [&]() -> QWidget* { return withWindow ? &window : nullptr; };
    environment.profileSettings = [&]() -> CZrSettings* { return settings.get(); };
    root.SetEnvironment(environment);
    root.AddReactor(&reactor);
    QDir(dir.path()).mkpath("UI");
    mainFile = Path("UI/menu.xml");
    WriteFile(mainFile, "<ui><group name=\"Main\" id=\"{m}\"><definitions>"
                        "<definition id=\"ID_A\" name=\"A\" command=\"_A\"/></definitions></group></ui>");
    root.Initialize();
    root.SetLayout("the window's layout");
    // The disk now holds ID_B while the model still holds ID_A. Which of the two is found later
    // tells whether a reload read the file as it stood or saved the model first.
    WriteFile(mainFile, "<ui><group name=\"Main\" id=\"{m}\"><definitions>"
                        "<definition id=\"ID_B\" name=\"B\" command=\"_B\"/></definitions></group></ui>");

    // Without a window the reload stops before it notifies anyone or touches the model, so ID_A is
    // still there.
    root.Reload(true);
    EXPECT_TRUE(reactor.seen.isEmpty());
    EXPECT_NE(root.FindDefinition({}, CZrString("ID_A")), nullptr);

    // With a window the groups are saved first, so the user's file keeps what
    // the model held, and read back; the layout goes through the profile.
    withWindow = true;
    root.Reload(true);
    EXPECT_EQ(reactor.seen, (QStringList{"reloading", "reloaded"}));
    EXPECT_NE(root.FindDefinition({}, CZrString("ID_A")), nullptr);
    EXPECT_EQ(settings->GetValue<QByteArray>("window", "layout"), "the window's layout");
    // The layout is stored twice: under the plain window key, and in a subgroup named after the
    // main file's path with native separators. A lookup has to build the name the same way.
    EXPECT_EQ(settings->GetValue<QByteArray>(QStringLiteral("window/") + QDir::toNativeSeparators(mainFile), "layout"),
              "the window's layout");
    EXPECT_EQ(root.GetLayout(), "the window's layout");
    // The reactor is a local of this test while the root belongs to the fixture, so it is taken
    // off before it goes out of scope.
    root.RemoveReactor(&reactor);
}

TEST_F(RootTest, StateKeepsGeometryDocksAndFloatingToolbars)
{
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(Path("s.xml"), nullptr);
    root.SetGeometry("geo");
    root.SetFloatingToolbars({"A", "B"});
    root.SaveState(*settings);
    EXPECT_EQ(settings->GetValue<QByteArray>("window", "geometry"), "geo");
    EXPECT_EQ(settings->GetValue<QString>("window", "toolbars"), "A|B");
    // No dock widgets were set, so their key is left out altogether and not written as an empty
    // text.
    EXPECT_FALSE(settings->HasKey("window", "dockwidgets"));

    // The list has an empty name in the middle and one at the end. Loading drops both, and saving
    // gives "A|B|": each dock name is followed by a bar, whereas the tool bar names above are only
    // separated by one.
    settings->SetValue<QString>("window", "dockwidgets", "A||B|");
    settings->SetValue<QByteArray>("window", "A", "a");
    settings->SetValue<QByteArray>("window", "B", "b");
    CZrUIImpl other;
    other.LoadState(*settings);
    // A second store is used for the output, so what is read from it can only have come through
    // `other`.
    std::unique_ptr<CZrSettingsImpl> out = CZrSettingsImpl::OnFile(Path("o.xml"), nullptr);
    other.SaveState(*out);
    EXPECT_EQ(out->GetValue<QString>("window", "dockwidgets"), "A|B|");
    EXPECT_EQ(out->GetValue<QByteArray>("window", "B"), "b");
    EXPECT_EQ(out->GetValue<QByteArray>("window", "geometry"), "geo");
}

TEST_F(RootTest, WithoutAWindowGroupLoadingTheStateChangesNothing)
{
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(Path("s.xml"), nullptr);
    // The store is not empty, it merely lacks the "window" group. A geometry key under another
    // group must not be picked up in its place.
    settings->SetValue<QByteArray>("other", "geometry", "elsewhere");
    root.SetGeometry("geo");
    root.SetLayout("kept");
    root.LoadState(*settings);
    EXPECT_EQ(root.GetGeometry(), "geo");
    EXPECT_EQ(root.GetLayout(), "kept");
}

TEST_F(RootTest, TheLayoutIsKeptPerCustomisationFileAndPlain)
{
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(Path("s.xml"), nullptr);
    // Without a file and without a main file only the plain key is written.
    root.SetLayout("first");
    root.SaveLayout(*settings, QString());
    EXPECT_EQ(settings->GetChildGroups("window"), QStringList());
    EXPECT_EQ(settings->GetValue<QByteArray>("window", "layout"), "first");

    mainFile = Path("UI/menu.xml");
    root.SetLayout("for the main file");
    root.SaveLayout(*settings, QString());
    // The plain entry is made to differ from the one kept for the main file, so the loaded text
    // shows which of the two was used.
    settings->SetValue<QByteArray>("window", "layout", "plain");
    CZrUIImpl other;
    CZrUIImpl::Environment environment;
    environment.mainCustomizationFile = [this] { return mainFile; };
    other.SetEnvironment(environment);
    // An empty file name stands for the main file, which `other` learns from its environment.
    other.LoadLayout(*settings, QString());
    EXPECT_EQ(other.GetLayout(), "for the main file");
    // A file without a layout of its own takes the plain one.
    other.LoadLayout(*settings, Path("UI/other.xml"));
    EXPECT_EQ(other.GetLayout(), "plain");
}

} // namespace

namespace {

TEST_F(RootTest, AMainFileThatCannotBeReadIsReportedAndNeverSavedOver)
{
    QDir(dir.path()).mkpath("UI");
    mainFile = Path("UI/menu.xml");
    // The text breaks off inside a tag, so it cannot be parsed as XML.
    WriteFile(mainFile, "<ui><group name=\"Main\"");
    root.Initialize();
    ASSERT_NE(root.GetMainGroup(), nullptr);
    EXPECT_EQ(xmlErrors.size(), 1);
    // A main group exists even though its file could not be read, and saving reports success while
    // passing over that file. The broken text stays byte for byte, so the user's content is not
    // replaced by an empty group.
    EXPECT_TRUE(root.SaveGroups());
    EXPECT_EQ(ReadFile(mainFile), "<ui><group name=\"Main\"");
}

// A regeneration asks the root whether the user did anything since it began.
TEST_F(RootTest, InputActivityCountsHookedEventsAndCursorMovesUntilReset)
{
    QWidget widget;
    root.ResetInputActivity();
    EXPECT_FALSE(root.HasInputActivity(true, true, true, true));

    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    // sendEvent delivers before it returns, so the key has been counted by the time the next line
    // asks.
    QCoreApplication::sendEvent(&widget, &key);
    EXPECT_FALSE(root.HasInputActivity(false, true, false, false)) << "a key is no wheel turn";
    EXPECT_TRUE(root.HasInputActivity(false, false, false, true));
    root.ResetInputActivity();
    EXPECT_FALSE(root.HasInputActivity(false, false, false, true));

    // A cursor moved outside the program's windows is seen by position once;
    // the next question depends on the hooks again.
    QCursor::setPos(QCursor::pos() + QPoint(7, 3));
    if (QCursor::pos() == QPoint()) // the platform keeps no cursor position
        GTEST_SKIP() << "no cursor position on this platform";
    EXPECT_TRUE(root.HasInputActivity(false, false, true, false));
    EXPECT_FALSE(root.HasInputActivity(false, false, true, false));
    EXPECT_FALSE(root.HasInputActivity(false, true, false, true)) << "the position is asked only for mouse kinds";
}

} // namespace

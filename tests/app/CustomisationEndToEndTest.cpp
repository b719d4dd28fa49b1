// End-to-end: the real program reads the shipped customisation files into a
// new profile at start-up, keeps the copy the next release's upgrade compares
// with, writes the user's file back whole at the end, and never writes over a
// main file it could not read.
#include "profiles/CZrSettingsImpl.h"
#include "tests/support/FileContents.h"
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/VirtualDisplay.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <memory>

#include <sys/stat.h>

namespace {

const QString kShippedMain = QStringLiteral(ORVEL_BUILD_BIN_DIR "/../Default Files/UI/english/menu.xml");

// A user of its own: configuration, data and runtime folders no other run shares.
class CustomisationUser : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QString MainFile() const { return Path("config/Orvel/1.0.0/UI/english/menu.xml"); }

    // Starts a script with the command window's lines going to the log.
    std::unique_ptr<QProcess> StartScript(const QByteArray& script, const QString& display = {})
    {
        WriteAll(Path("work/run.scr"), "SETVAR LOGFILEMODE 1\n" + script + "_EXIT\n");
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(display.isEmpty()
                                           ? ProgramEnvironment(true)
                                           : VirtualDisplay::ShowingOn(ProgramEnvironment(true), display));
        process->setWorkingDirectory(Path("work"));
        process->start(OrvelProgramPath(), {QStringLiteral("-nologo"), QStringLiteral("-b"), Path("work/run.scr")});
        return process;
    }

    // The exit code, or -1 when the program did not end in time.
    static int Finish(QProcess& process)
    {
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            return -1;
        }
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    }

    int RunScript(const QByteArray& script) { return Finish(*StartScript(script)); }

    // The files matching `patterns` anywhere below the configuration folder.
    QStringList ConfigFiles(const QStringList& patterns) const
    {
        QStringList found;
        for (QDirIterator it(Path("config"), patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            found << it.next();
        return found;
    }
    // The first file named `name` below the configuration folder; empty when none.
    QString ConfigFile(const QString& name) const { return ConfigFiles({name}).value(0); }

    // The profile a first run of the program made; empty when the run failed.
    QString FirstRunProfile() { return RunScript("") == 0 ? ConfigFile(QStringLiteral("profile.xml")) : QString(); }
    // Names `menuFile` as the main customisation file in `profile`; false
    // when the profile could not be saved.
    static bool SetMainMenuFile(const QString& profile, const QString& menuFile)
    {
        std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(profile, nullptr);
        settings->SetValue<QString>(QStringLiteral("files"), QStringLiteral("menu_file"), menuFile);
        return settings->Sync();
    }
    // Writes `menu` as the user's older menu file work/mine.mnu, names it the
    // main customisation file of `profile` and runs the program; the group
    // file the program converted it to beside it, work/mine.xml. Empty, with
    // the test failed, when the profile was not saved or the run failed.
    QString ConvertedAtStartUp(const QString& profile, const QByteArray& menu)
    {
        const QString menuFile = Path("work/mine.mnu");
        WriteAll(menuFile, menu);
        if (!SetMainMenuFile(profile, menuFile) || RunScript("") != 0) {
            ADD_FAILURE() << "the profile was not saved or the program failed: " << Log().toStdString();
            return {};
        }
        return QString::fromUtf8(ReadAll(Path("work/mine.xml")));
    }

    // The command window's log, in the profile's log folder.
    QString Log() const
    {
        QString log;
        for (const QString& file : ConfigFiles({QStringLiteral("*.log")}))
            log += QString::fromUtf8(ReadAll(file));
        return log;
    }
};

TEST_F(CustomisationUser, ANewProfileStartsFromTheShippedFilesAndKeepsThemWhole)
{
    ASSERT_EQ(RunScript(""), 0);
    // The profile's own copy of the shipped main file was read: its first-load copy is there.
    ASSERT_TRUE(QFile::exists(MainFile()));
    EXPECT_EQ(ReadAll(Path("config/Orvel/1.0.0/UI/english/menu.bak")), ReadAll(kShippedMain));
    // Saved back at the end, it reads as it was shipped: nothing lost or
    // reordered, and the icons found beside the file keep the names they
    // were written with (a profile moved elsewhere finds them there).
    EXPECT_EQ(ReadAll(MainFile()), ReadAll(kShippedMain));
    EXPECT_FALSE(ReadAll(MainFile()).contains(QFileInfo(MainFile()).absolutePath().toUtf8() + "/icons/"));
    EXPECT_FALSE(Log().contains(QStringLiteral("Xml error"))) << Log().toStdString();

    // A user's own shortcut key survives a session as written.
    QByteArray edited = ReadAll(MainFile());
    const QByteArray mine =
        "<shortcut_keys>\n            <shortcut uid=\"MA_1\" definition_ref=\"ID_SAVE\" name=\"Mine\" "
        "accelerator=\"Ctrl+Shift+S\"/>";
    ASSERT_TRUE(edited.contains("<shortcut_keys>"));
    edited.replace("<shortcut_keys>", mine);
    WriteAll(MainFile(), edited);
    ASSERT_EQ(RunScript(""), 0);
    EXPECT_EQ(ReadAll(MainFile()), edited);
}

// A main file nested far deeper than any customisation file would crash a
// reader that descends it: it is set aside and reported once, the shipped
// file takes its place, and the next start is an ordinary one.
TEST_F(CustomisationUser, AMainFileNestedTooDeepIsSetAsideOnceAndTheShippedOneUsed)
{
    ASSERT_EQ(RunScript(""), 0);
    QByteArray deep = "<ui><group name=\"Deep\" id=\"{7}\"><menus>";
    for (int i = 0; i < 30000; ++i)
        deep += "<menu name=\"m\">";
    WriteAll(MainFile(), deep);
    ASSERT_EQ(RunScript(""), 0);
    const QString first = Log();
    EXPECT_TRUE(first.contains(QStringLiteral("elements nested deeper than"))) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("The file has been kept as ") + MainFile() + ".unreadable"));
    EXPECT_EQ(ReadAll(MainFile() + ".unreadable"), deep);
    EXPECT_TRUE(ReadAll(MainFile()).contains("<menus>"));
    EXPECT_FALSE(ReadAll(MainFile()).contains("Deep"));
    // The next start reads the shipped file and has nothing to report.
    ASSERT_EQ(RunScript(""), 0);
    const QString second = Log().mid(first.size());
    EXPECT_FALSE(second.contains(QStringLiteral("nested deeper"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Xml error"))) << second.toStdString();
}

// A workspace file nested as deep is set aside and reported once in the
// same way; the start goes on with the other workspaces.
TEST_F(CustomisationUser, AWorkspaceFileNestedTooDeepIsSetAsideOnce)
{
    ASSERT_EQ(RunScript(""), 0);
    const QString workspace = Path("config/Orvel/1.0.0/Workspace/deep.xml");
    QByteArray deep = "<workspace><workspace>";
    for (int i = 0; i < 30000; ++i)
        deep += "<menu>";
    WriteAll(workspace, deep);
    ASSERT_EQ(RunScript(""), 0);
    const QString first = Log();
    EXPECT_TRUE(first.contains(QStringLiteral("The file has been kept as ") + workspace + ".unreadable"))
        << first.toStdString();
    EXPECT_FALSE(QFile::exists(workspace));
    EXPECT_EQ(ReadAll(workspace + ".unreadable"), deep);
    ASSERT_EQ(RunScript(""), 0);
    EXPECT_FALSE(Log().mid(first.size()).contains(QStringLiteral("nested deeper")));
}

// A workspace file the user broke by hand is reported and left as it is: the
// empty workspace the session has in its place is not written over it.
TEST_F(CustomisationUser, AWorkspaceFileThatCannotBeReadIsReportedAndLeftAsItIs)
{
    ASSERT_EQ(RunScript(""), 0);
    const QString workspace = ConfigFile(QStringLiteral("Workspace.xml"));
    ASSERT_FALSE(workspace.isEmpty());
    const QByteArray broken = ReadAll(workspace).left(300);
    WriteAll(workspace, broken);
    ASSERT_EQ(RunScript(""), 0);
    EXPECT_EQ(ReadAll(workspace), broken);
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Xml error: "))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("while loading ") + workspace)) << log.toStdString();
}

// While the main file cannot be read the workspaces keep the menus and tool
// bars they name from it: once the file reads again, they show again.
TEST_F(CustomisationUser, AMainFileThatCannotBeReadLeavesTheWorkspacesAsTheyAre)
{
    ASSERT_EQ(RunScript(""), 0);
    const QString workspace = ConfigFile(QStringLiteral("Workspace.xml"));
    ASSERT_FALSE(workspace.isEmpty());
    const QByteArray named = ReadAll(workspace);
    ASSERT_TRUE(named.contains("uid=\"TB_STANDARD\"")) << named.constData();
    const QByteArray mainFile = ReadAll(MainFile());
    for (const QByteArray& unreadable : {QByteArray(), mainFile.left(200)}) {
        WriteAll(MainFile(), unreadable);
        ASSERT_EQ(RunScript(""), 0);
        EXPECT_EQ(ReadAll(workspace), named) << unreadable.size();
        EXPECT_EQ(ReadAll(MainFile()), unreadable);
    }

    WriteAll(MainFile(), mainFile);
    for (const QString& log : ConfigFiles({QStringLiteral("*.log")}))
        QFile::remove(log);
    ASSERT_EQ(RunScript("_TOOLBARS\n\n"), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("Standard (shown)"))) << Log().toStdString();
}

// The aliases of the user's alias file run the commands they stand for at the
// command line, typed in any case and with the prefixes a command takes; a
// command of the alias's name keeps its place, and an unknown name stays one.
TEST_F(CustomisationUser, AnAliasTypedAtTheCommandLineRunsItsCommand)
{
    WriteAll(Path("config/Orvel/1.0.0/Alias/alias.xml"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<aliases>\n"
                                                         "    <record alias=\"sv\" command=\"setvar\"/>\n"
                                                         "    <record alias=\"TB\" command=\"_TOOLBARS\"/>\n"
                                                         "    <record alias=\"UNDO\" command=\"EXIT\"/>\n"
                                                         "</aliases>\n");
    ASSERT_EQ(RunScript("sv\nLTSCALE\n3\n_SV\nLTSCALE\n\ntb\n\nUNDO\n1\n"), 0) << Log().toStdString();
    const QString log = Log();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for LTSCALE <3>:"))) << log.toStdString();
    // An alias says which command it stands for.
    EXPECT_TRUE(log.contains(QStringLiteral("tb\nTOOLBARS\n"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Standard (shown)"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("UNDO\nEnter the number of operations to undo"))) << log.toStdString();

    EXPECT_NE(RunScript("NOSUCH\n"), 0);
    EXPECT_TRUE(Log().contains(QStringLiteral("Unrecognized command NOSUCH."))) << Log().toStdString();
}

// The files that hold what the user typed, their paths and variables are the
// user's alone whatever the umask, and so are the folders made for them.
TEST_F(CustomisationUser, TheUsersOwnFilesAndFoldersAreHisAloneUnderAnyUmask)
{
    const mode_t before = ::umask(022);
    const int exitCode = RunScript("SETVAR LTSCALE 2\n");
    ::umask(before);
    ASSERT_EQ(exitCode, 0);
    const auto mode = [](const QString& path) { return int(QFileInfo(path).permissions()) & 0x0FFF; };
    const int file = int(QFileDevice::ReadUser | QFileDevice::WriteUser);
    const int folder = file | int(QFileDevice::ExeUser);
    EXPECT_EQ(mode(Path("config/Orvel")), folder);
    EXPECT_EQ(mode(Path("config/Orvel/1.0.0")), folder);
    int profiles = 0;
    for (const QString& path : ConfigFiles({QStringLiteral("profile*.xml")})) {
        ++profiles;
        EXPECT_EQ(mode(path), file) << path.toStdString();
        EXPECT_EQ(mode(QFileInfo(path).absolutePath()), folder) << path.toStdString();
    }
    EXPECT_GT(profiles, 0);
    int logs = 0;
    for (const QString& path : ConfigFiles({QStringLiteral("*.log"), QStringLiteral("history.txt")})) {
        ++logs;
        EXPECT_EQ(mode(path), file) << path.toStdString();
    }
    EXPECT_GT(logs, 0);
}

// The main window's layout, its floating tool bars and its docks' states go
// through the customisation root into the profile when it is saved, and come
// back from it when the profile is loaded.
TEST_F(CustomisationUser, TheWindowStateTravelsThroughTheProfile)
{
    const QString profile = FirstRunProfile();
    ASSERT_FALSE(profile.isEmpty());
    const QString perFile = QStringLiteral("window/") + QDir::toNativeSeparators(MainFile());
    {
        std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(profile, nullptr);
        const QByteArray layout = settings->GetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("layout"));
        EXPECT_FALSE(layout.isEmpty());
        EXPECT_EQ(settings->GetValue<QByteArray>(perFile, QStringLiteral("layout")), layout);
        EXPECT_TRUE(settings->HasKey(QStringLiteral("window"), QStringLiteral("toolbars")));
        settings->SetValue<QString>(QStringLiteral("window"), QStringLiteral("toolbars"), QStringLiteral("G_T1|G_T2"));
        settings->SetValue<QString>(QStringLiteral("window"), QStringLiteral("dockwidgets"), QStringLiteral("Mine||"));
        settings->SetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("Mine"), "state of mine");
        ASSERT_TRUE(settings->Sync());
    }
    ASSERT_EQ(RunScript(""), 0);
    std::unique_ptr<CZrSettingsImpl> settings = CZrSettingsImpl::OnFile(profile, nullptr);
    // The floating tool bars are those the window has: none floats, and no
    // tool bar of those names exists.
    EXPECT_EQ(settings->GetValue<QString>(QStringLiteral("window"), QStringLiteral("toolbars")), "");
    // The window's own docks join the one it does not know, whose state is kept.
    const QStringList docks = settings->GetValue<QString>(QStringLiteral("window"), QStringLiteral("dockwidgets"))
                                  .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    EXPECT_TRUE(docks.contains(QStringLiteral("Mine"))) << docks.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(docks.contains(QStringLiteral("CommandWindow"))) << docks.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(settings->GetValue<QByteArray>(QStringLiteral("window"), QStringLiteral("Mine")), "state of mine");
}

// The workspace's tool bars show while a drawing is open (the start-up
// group's stay hidden); closing one takes it out of the workspace, so the
// next session starts without it.
TEST_F(CustomisationUser, ClosingAToolbarTakesItOutOfTheWorkspace)
{
    ASSERT_EQ(RunScript("_TOOLBARS\n\n_TOOLBARS\nStandard\nHide\n"), 0);
    const QString first = Log();
    const qsizetype listed = first.indexOf(QStringLiteral("Standard (shown)"));
    ASSERT_GE(listed, 0) << first.toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("Standard (hidden)"))) << "the start-up group's";
    QByteArray workspace;
    for (const QString& file : ConfigFiles({QStringLiteral("*.xml")}))
        if (const QByteArray text = ReadAll(file); text.contains("<root_toolbar_items"))
            workspace = text;
    ASSERT_FALSE(workspace.isEmpty());
    EXPECT_FALSE(workspace.contains("uid=\"TB_STANDARD\"")) << workspace.constData();

    for (const QString& log : ConfigFiles({QStringLiteral("*.log")}))
        QFile::remove(log);
    ASSERT_EQ(RunScript("_TOOLBARS\n\n"), 0);
    EXPECT_FALSE(Log().contains(QStringLiteral("Standard (shown)"))) << Log().toStdString();
}

// A user's older menu file named as the profile's main customisation file
// becomes a group file beside it at start-up, which the program keeps.
TEST_F(CustomisationUser, AnOlderMenuFileBecomesTheMainGroupFile)
{
    const QString profile = FirstRunProfile();
    ASSERT_FALSE(profile.isEmpty());
    const QString written = ConvertedAtStartUp(profile, "***MENUGROUP=Mine\n"
                                                        "***POP1\n"
                                                        "**FILE\n"
                                                        "ID_File [/FFile]\n"
                                                        "ID_New [/NNew\\tCtrl+N]^C^C_new\n"
                                                        "[--]\n"
                                                        "ID_Quit [E/xit]^C^C_quit\n"
                                                        "***AUX1\n"
                                                        ";\n"
                                                        "***TOOLBARS\n"
                                                        "**MINE\n"
                                                        "ID_Mine [_Toolbar(\"Mine\", _Top, _Show, 0, 0, 1)]\n"
                                                        "ID_Line [_Button(\"Line\", line.png)]^C^C_line\n");
    ASSERT_FALSE(written.isEmpty()) << Log().toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("<group name=\"Mine\"")));
    EXPECT_TRUE(written.contains(QStringLiteral("name=\"&amp;New\"")));
    EXPECT_TRUE(written.contains(QStringLiteral("definition_ref=\"ID_New\" name=\"/NNew\" accelerator=\"Ctrl+N\"")));
    EXPECT_TRUE(written.contains(QStringLiteral("name=\"Button Macro 1\"")));
    EXPECT_TRUE(written.contains(QStringLiteral("<toolbar UID=\"ID_Mine\" name=\"Mine\"")));
    EXPECT_TRUE(written.contains(QStringLiteral("name=\"Line\" definition_ref=\"ID_Line\"")));
    // The menu file itself is never written.
    EXPECT_TRUE(ReadAll(Path("work/mine.mnu")).startsWith("***MENUGROUP=Mine"));
}

// A user's tool-bar edits in the earlier release's customisation file reach
// the new release's file when the program first starts after an upgrade.
TEST_F(CustomisationUser, ToolbarEditsSurviveANewRelease)
{
    const QByteArray shipped = ReadAll(kShippedMain);
    ASSERT_TRUE(shipped.contains("name=\"Save\" definition_ref=\"ID_SAVE\""));
    QByteArray edited = shipped;
    edited.replace("name=\"Save\" definition_ref=\"ID_SAVE\"", "name=\"Keep\" definition_ref=\"ID_SAVE\"")
        .replace("orientation=\"4\"", "orientation=\"8\"")
        .replace("<toolbar name=\"\" definition_ref=\"\"/>", "");
    // The earlier release as it left its folder: its profiles and its customisation file.
    const QByteArray noSettings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings/>\n";
    WriteAll(Path("config/Orvel/0.9.0/Profiles/profile_fixed.xml"), noSettings);
    WriteAll(Path("config/Orvel/0.9.0/Profiles/profile_fixed_copy.xml"), noSettings);
    WriteAll(Path("config/Orvel/0.9.0/UI/english/menu.bak"), shipped);
    WriteAll(Path("config/Orvel/0.9.0/UI/english/menu.xml"), edited);
    ASSERT_EQ(RunScript(""), 0);
    const QByteArray merged = ReadAll(MainFile());
    EXPECT_TRUE(merged.contains("name=\"Keep\" definition_ref=\"ID_SAVE\"")) << merged.constData();
    EXPECT_TRUE(merged.contains("orientation=\"8\""));
    EXPECT_FALSE(merged.contains("<toolbar name=\"\" definition_ref=\"\"/>"));
}

// The warning is a message box: answered by the user under a virtual screen.
class CustomisationUserOnScreen : public ProgramOnScreenOf<CustomisationUser>
{
protected:
    QString Xdotool(const QStringList& arguments) const { return this->Tool(QStringLiteral("xdotool"), arguments); }

    // Starts the program on the screen with no script: it stays until the user
    // ends it. Its main window once it takes typed lines (see StartForTyping);
    // `program` is known to run from then on.
    QString StartWithoutScript()
    {
        const QString window = StartForTypingWith({});
        program.waitForStarted();
        return window;
    }

    // Types keys into the program's main window. A menu a key opens takes
    // the keys after it: X hands them over in order.
    void TypeKeys(const QString& window, const QStringList& keys) const
    {
        Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        for (const QString& key : keys)
            Xdotool({QStringLiteral("key"), key});
    }
};

TEST_F(CustomisationUserOnScreen, AMainFileThatCannotBeReadIsReportedAndLeftAsItIs)
{
    ASSERT_EQ(RunScript(""), 0);
    WriteAll(MainFile(), "<ui><group name=\"broken\"");
    std::unique_ptr<QProcess> running = StartScript("", display);
    const QString box = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"), QStringLiteral("^Alert$")})
                            .section(QLatin1Char('\n'), 0, 0);
    ASSERT_FALSE(box.isEmpty()) << "the user is told about the file";
    Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), box});
    Xdotool({QStringLiteral("key"), QStringLiteral("Return")});
    ASSERT_EQ(Finish(*running), 0);
    EXPECT_EQ(ReadAll(MainFile()), "<ui><group name=\"broken\"");
    EXPECT_TRUE(Log().contains(QStringLiteral("Xml error: "))) << Log().toStdString();
}

// The menu bar shows the workspace's menus while a drawing is open and the
// start-up menus once it is closed; menus opened from the keyboard run the
// chosen entry.
TEST_F(CustomisationUserOnScreen, TheMenuBarRunsItsEntriesFromTheKeyboardAndFollowsTheDrawings)
{
    ASSERT_EQ(RunScript(""), 0);
    const QString window = StartWithoutScript();
    ASSERT_FALSE(window.isEmpty());
    Screenshot(QStringLiteral("live-menus-screenshot.png"));
    // File, then the entry above Exit at the foot of the workspace's File menu: Close.
    TypeKeys(window, {QStringLiteral("alt+f"), QStringLiteral("Up"), QStringLiteral("Up"), QStringLiteral("Return")});
    EXPECT_EQ(program.state(), QProcess::Running);
    // The start-up group's File menu has Exit as its last entry.
    TypeKeys(window, {QStringLiteral("alt+f"), QStringLiteral("Up"), QStringLiteral("Return")});
    EXPECT_EQ(Finish(program), 0);
}

// A user's shortcut key on F3 takes the predefined key's place on the main
// window and runs its command.
TEST_F(CustomisationUserOnScreen, AShortcutKeyFromTheUsersFileRunsItsCommand)
{
    ASSERT_EQ(RunScript(""), 0);
    QByteArray edited = ReadAll(MainFile());
    ASSERT_TRUE(edited.contains("<shortcut_keys>"));
    edited.replace("<shortcut_keys>", "<shortcut_keys><shortcut uid=\"MA_1\" definition_ref=\"ID_QUIT\" name=\"Quit\" "
                                      "accelerator=\"F3\"/>");
    WriteAll(MainFile(), edited);
    const QString window = StartWithoutScript();
    ASSERT_FALSE(window.isEmpty());
    TypeKeys(window, {QStringLiteral("F3")});
    EXPECT_EQ(Finish(program), 0);
}

// The group converted from a user's older menu file shows its menus and tool
// bar on the screen once the user's workspace names them, and its entries run
// their macros.
TEST_F(CustomisationUserOnScreen, AnOlderMenuFileShowsItsMenusAndToolbarOnTheScreen)
{
    const QString profile = FirstRunProfile();
    ASSERT_FALSE(profile.isEmpty());
    const QString converted = ConvertedAtStartUp(profile, "***MENUGROUP=Mine\n"
                                                          "***POP1\n"
                                                          "**FILE\n"
                                                          "ID_MineFile [&File]\n"
                                                          "ID_MineLine [/LLine]^C^C_LINE\n"
                                                          "[--]\n"
                                                          "ID_MineExit [/XExit]^C^C_EXIT\n"
                                                          "***POP2\n"
                                                          "**SHAPES\n"
                                                          "ID_Shapes [&Shapes]\n"
                                                          "ID_Circle [/CCircle]^C^C_CIRCLE\n"
                                                          "***TOOLBARS\n"
                                                          "**MINE\n"
                                                          "ID_MineBar [_Toolbar(\"Mine\", _Top, _Show, 0, 0, 1)]\n"
                                                          "ID_MineLineButton [_Button(\"Line\", line.png)]^C^C_LINE\n");
    const qsizetype idAt = converted.indexOf(QStringLiteral("id=\"{"));
    ASSERT_GE(idAt, 0) << converted.toStdString();
    const QString groupId = converted.mid(idAt + 4, converted.indexOf(QLatin1Char('"'), idAt + 4) - idAt - 4);

    // A conversion makes a new group (and group id) each time, so the user
    // keeps the converted file as the main file and names its menus and tool
    // bar in the workspace.
    ASSERT_TRUE(SetMainMenuFile(profile, Path("work/mine.xml")));
    const QString workspaceFile = ConfigFile(QStringLiteral("Workspace.xml"));
    ASSERT_FALSE(workspaceFile.isEmpty());
    QString workspace = QString::fromUtf8(ReadAll(workspaceFile));
    // The lists may be written empty ("<root_menu_items/>") or with entries.
    const auto replaceBlock = [&workspace](const QString& tag, const QString& inner) {
        const QRegularExpression block(QStringLiteral("<%1\\s*/>|<%1>.*</%1>").arg(tag),
                                       QRegularExpression::DotMatchesEverythingOption |
                                           QRegularExpression::InvertedGreedinessOption);
        workspace.replace(block, QStringLiteral("<%1>%2</%1>").arg(tag, inner));
        return workspace.contains(inner);
    };
    ASSERT_TRUE(replaceBlock(
        QStringLiteral("root_menu_items"),
        QStringLiteral("<menu group_id=\"%1\" uid=\"ID_MineFile\"/><menu group_id=\"%1\" uid=\"ID_Shapes\"/>")
            .arg(groupId)));
    ASSERT_TRUE(replaceBlock(QStringLiteral("root_toolbar_items"),
                             QStringLiteral("<toolbar group_id=\"%1\" uid=\"ID_MineBar\"/>").arg(groupId)));
    WriteAll(workspaceFile, workspace.toUtf8());

    const QString window = StartWithoutScript();
    ASSERT_FALSE(window.isEmpty());
    Screenshot(QStringLiteral("converted-menus-screenshot.png"));
    // The converted File menu's last entry runs its macro, which ends the program.
    TypeKeys(window, {QStringLiteral("alt+f"), QStringLiteral("Up"), QStringLiteral("Return")});
    EXPECT_EQ(Finish(program), 0);
}

} // namespace

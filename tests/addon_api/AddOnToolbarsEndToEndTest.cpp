// End-to-end: the probe add-on lists, finds, places, hides and shows the real
// program's tool bars, moves one into the Tool Matrix and out again, places
// the Tool Matrix, loads a customisation file of its own and removes it again.
#include "tests/support/AddOnScripts.h"
#include "tests/support/FileContents.h"
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>

namespace {

// Drives the program through scripts of probe-toolbar calls, in which a number selects the request
// and the remaining arguments name a bar, group or file. A script prints each answer it needs
// under a tag, and the test looks for tag and answer together in the command log. Some tests start
// the program more than once in the same private home, so the profile files left by one run can be
// edited by the test, carried into the next run or read at the end. The order of runs and of calls
// within a script therefore matters.
class AddOnToolbars : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(AddOnToolbars, AnAddOnArrangesTheLiveToolbarsAndTheToolMatrix)
{
    // The bar asks for a place of its own (orientation 8, at 200,200), which the loaded step later
    // reads back as placement 4. The group is EXTRA and the bar Extra, so the list can tell the
    // two names apart.
    const QString extra =
        Write(QStringLiteral("work/extra.xml"),
              QStringLiteral("<ui><partial_file_list/>"
                             "<group name=\"EXTRA\" id=\"{0d7b9a52-1c3e-4f11-8a6b-5e2f4c3d2b10}\">"
                             "<menus/><toolbars><toolbar UID=\"TB_EXTRA\" name=\"Extra\" definition_ref=\"\" "
                             "on_by_default=\"true\" movable=\"true\" orientation=\"8\" def_x_location=\"200\" "
                             "def_y_location=\"200\" rows=\"1\" dock_row=\"0\" dock_column=\"0\"/></toolbars>"
                             "</group></ui>\n"));
    // Each probe call prints its tag and (result value ...).
    QString calls;
    // These steps form one sequence on live state, so they can't be reordered. Standard starts at
    // placement 3, reads -1 once hidden, and request 86 with 6 brings it back to 3, the place it
    // had before. With 2 it reads 2, inside the Tool Matrix 5, and with 3 it is back at 3 before
    // the matrix itself is moved.
    const QList<QPair<QString, QString>> steps = {
        {"list", "53"},
        {"byname", "84 \"standard\""},
        {"byuid", "84 \"tb_STANDARD\""},
        {"nosuch", "84 \"nosuch\""},
        {"docked", "74 \"STANDARD\""},
        {"hide", "86 \"Standard\" -1"},
        {"hidden", "74 \"Standard\""},
        {"again", "86 \"Standard\" 6"},
        {"unmoved", "74 \"Standard\""},
        {"right", "86 \"Standard\" 2"},
        {"atright", "74 \"Standard\""},
        {"nomatch", "604 \"nosuch\" 1"},
        {"intomatrix", "66 \"Standard\" 0"},
        {"matrixlist", "64"},
        {"inmatrix", "74 \"Standard\""},
        {"expanded", "70 \"Standard\""},
        {"collapse", "72 \"Standard\" 0"},
        {"collapsed", "70 \"Standard\""},
        {"outofmatrix", "86 \"Standard\" 3"},
        {"top", "74 \"Standard\""},
        {"matrixleft", "80 1"},
        {"matrixat", "78"},
        {"matrixhide", "80 -1"},
        {"matrixgone", "78"},
        {"pickfirst", "88"},
        {"buffer", "51"},
        {"load", QStringLiteral("55 \"%1\"").arg(extra)},
        {"loaded", "74 \"Extra\""},
        {"both", "53"},
        {"remove", "57 \"Extra\""},
        {"removed", "84 \"Extra\""},
        {"removeagain", "57 \"Extra\""},
    };
    // The newline ahead of each tag starts the answer on a fresh line. Passing both values to one
    // arg call fills them in a single pass, so a percent sign in the file path is not taken for a
    // placeholder.
    for (const auto& [tag, arguments] : steps)
        calls += QStringLiteral("(progn (princ \"\\n%1=\") (prin1 (probe-toolbar %2)))\n").arg(tag, arguments);
    const QString script =
        Write(QStringLiteral("work/toolbars.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), calls));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    // In the lists, 5016 and 5017 enclose one bar each: its UID, its name and its group. After the
    // load, the EXTRA bar comes ahead of the main group's six. The second removal fails because
    // the group has already gone.
    ExpectLogShows(
        log,
        {"list=({kNormal} 5016 \"TB_STANDARD\" \"Standard\" \"ORVEL\" 5017 "
         "5016 \"TB_DRAW\" \"Draw\" \"ORVEL\" 5017 5016 \"TB_MODIFY\" \"Modify\" \"ORVEL\" 5017 "
         "5016 \"TB_DIMENSION\" \"Dimension\" \"ORVEL\" 5017 5016 \"TB_LAYERS\" \"Layers\" \"ORVEL\" 5017 "
         "5016 \"TB_PROPERTIES\" \"Properties\" \"ORVEL\" 5017)",
         "byname=({kNormal} 1)",
         "byuid=({kNormal} 1)",
         "nosuch=({kNormal} 0)",
         "docked=({kNormal} 3)",
         "hide=({kNormal})",
         "hidden=({kNormal} -1)",
         "again=({kNormal})",
         "unmoved=({kNormal} 3)",
         "right=({kNormal})",
         "atright=({kNormal} 2)",
         "nomatch=({kError})",
         "intomatrix=({kNormal})",
         "matrixlist=({kNormal} 5016 \"TB_STANDARD\" \"Standard\" \"ORVEL\" 5017)",
         "inmatrix=({kNormal} 5)",
         "expanded=({kNormal} 1)",
         "collapse=({kNormal})",
         "collapsed=({kNormal} 0)",
         "outofmatrix=({kNormal})",
         "top=({kNormal} 3)",
         "matrixleft=({kNormal})",
         "matrixat=({kNormal} 1)",
         "matrixhide=({kNormal})",
         "matrixgone=({kNormal} -1)",
         "pickfirst=({kNormal} 0)",
         "buffer=({kError} 107)",
         "load=({kNormal})",
         "loaded=({kNormal} 4)",
         "both=({kNormal} 5016 \"TB_EXTRA\" \"Extra\" \"EXTRA\" 5017 5016 \"TB_STANDARD\" \"Standard\" \"ORVEL\" 5017 "
         "5016 \"TB_DRAW\" \"Draw\" \"ORVEL\" 5017 5016 \"TB_MODIFY\" \"Modify\" \"ORVEL\" 5017 "
         "5016 \"TB_DIMENSION\" \"Dimension\" \"ORVEL\" 5017 5016 \"TB_LAYERS\" \"Layers\" \"ORVEL\" 5017 "
         "5016 \"TB_PROPERTIES\" \"Properties\" \"ORVEL\" 5017)",
         "remove=({kNormal})",
         "removed=({kNormal} 0)",
         "removeagain=({kError})"});
}

// Removing a group by its name takes its menus out of the workspaces that show
// them and its file out of the main file's list; the main group, which holds
// what the workspaces show, stays whatever an add-on asks, so the workspace
// is not saved empty.
TEST_F(AddOnToolbars, RemovingAGroupLeavesTheMainGroupAndTheWorkspaceWhole)
{
    // A run that only exits leaves the profile's customisation and workspace files behind, which
    // the steps below need to edit.
    ASSERT_TRUE(RunScript(Script(QStringLiteral("first.scr"), QStringLiteral("_EXIT\n"))));
    // The group id here must equal the group_id put into the workspace below, since that pair of
    // id and menu UID is how the workspace refers to this menu.
    const QString extra = Write(
        QStringLiteral("work/extra.xml"),
        QStringLiteral("<ui><partial_file_list/><group name=\"EXTRA\" id=\"{0d7b9a52-1c3e-4f11-8a6b-5e2f4c3d2b33}\">"
                       "<menus><menu UID=\"PMI_X\" name=\"&amp;Extra\" definition_ref=\"\">"
                       "<menu UID=\"PMI_XQ\" name=\"Quit\" definition_ref=\"ID_XQ\"/></menu></menus><toolbars/>"
                       "<definitions><definition id=\"ID_XQ\" name=\"Quit\" command=\"^C^C_EXIT\"/></definitions>"
                       "</group></ui>\n"));
    // Replaces the empty list with one entry naming the extra file, so the group belongs to the
    // main file before the next start.
    ASSERT_TRUE(EditMainCustomisation(
        {{"<partial_file_list/>",
          QStringLiteral("<partial_file_list><partial_file file_name=\"%1\"/></partial_file_list>")
              .arg(extra)
              .toUtf8()}}));
    QDirIterator found(Path("config"), {QStringLiteral("Workspace.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(found.hasNext());
    const QString workspaceFile = found.next();
    QByteArray workspace = ReadAll(workspaceFile);
    // QByteArray::replace does nothing when the text is not found. Without this check the menu
    // might never be added, and the later test that PMI_X is gone would pass without proving
    // anything.
    ASSERT_TRUE(workspace.contains("</root_menu_items>"));
    workspace.replace("</root_menu_items>",
                      "<menu group_id=\"{0d7b9a52-1c3e-4f11-8a6b-5e2f4c3d2b33}\" uid=\"PMI_X\"/></root_menu_items>");
    WriteAll(workspaceFile, workspace);

    // The answer to removing the main group is not printed. What counts is the list taken
    // afterwards, which must still hold its six bars.
    const QString calls = QStringLiteral("(progn (princ \"\\nextra=\") (prin1 (probe-toolbar 57 \"EXTRA\")))\n"
                                         "(probe-toolbar 57 \"orvel\")\n"
                                         "(progn (princ \"\\nleft=\") (prin1 (probe-toolbar 53)))\n");
    ASSERT_TRUE(
        RunScript(Write(QStringLiteral("work/remove.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), calls))));
    ExpectLogShows(CommandLog(),
                   {"extra=({kNormal})",
                    "left=({kNormal} 5016 \"TB_STANDARD\" \"Standard\" \"ORVEL\" 5017 "
                    "5016 \"TB_DRAW\" \"Draw\" \"ORVEL\" 5017 5016 \"TB_MODIFY\" \"Modify\" \"ORVEL\" 5017 "
                    "5016 \"TB_DIMENSION\" \"Dimension\" \"ORVEL\" 5017 5016 \"TB_LAYERS\" \"Layers\" \"ORVEL\" 5017 "
                    "5016 \"TB_PROPERTIES\" \"Properties\" \"ORVEL\" 5017)"});
    // Read after the program has ended, so this is the workspace as saved on exit: the main menus
    // and bar are kept, and the removed group's menu is gone.
    const QByteArray saved = ReadAll(workspaceFile);
    for (const char* kept : {"uid=\"PMI_FILE\"", "uid=\"PMI_EDIT\"", "uid=\"TB_STANDARD\""})
        EXPECT_TRUE(saved.contains(kept)) << kept << "\n" << saved.constData();
    EXPECT_FALSE(saved.contains("PMI_X")) << saved.constData();
    EXPECT_FALSE(ProfileFile(QStringLiteral("menu.xml")).contains(QStringLiteral("extra.xml")));
}

// The first start shows each tool bar of the shipped customisation as it is
// marked, on by default or not (the shipped workspace lists which show);
// from then on a bar the user shows or hides shows or hides at the next start.
TEST_F(AddOnToolbars, TheFirstStartShowsTheBarsAsMarkedAndTheNextKeepsTheUsersChoice)
{
    // The expected state is derived from the shipped file itself, so the test follows along when a
    // bar's mark changes.
    const QString shipped =
        QString::fromUtf8(ReadAll(QStringLiteral(ORVEL_BUILD_BIN_DIR "/../Default Files/UI/english/menu.xml")));
    QStringList on, off;
    // The attributes must come in this order within one tag: UID, name, then on_by_default
    // anywhere before the closing bracket. A bar written otherwise would land in neither list.
    const QRegularExpression bar(QStringLiteral("<toolbar UID=\"[^\"]+\" name=\"([^\"]+)\"[^>]*"
                                                "on_by_default=\"(true|false)\""));
    for (const QRegularExpressionMatch& m : bar.globalMatch(shipped))
        (m.captured(2) == QLatin1String("true") ? on : off) << m.captured(1);
    // Both lists must have an entry because first() is called on each of them below.
    ASSERT_FALSE(on.isEmpty());
    ASSERT_FALSE(off.isEmpty()) << "Dimension is marked off by default";
    // Each bar's placement as "<tag>-<bar>=(result placement)", -1 for hidden.
    const auto placements = [&](const QString& tag) {
        QString calls;
        for (const QString& name : on + off)
            calls += QStringLiteral("(progn (princ \"\\n%1-%2=\") (prin1 (probe-toolbar 74 \"%2\")))\n").arg(tag, name);
        return calls;
    };
    // Returns 0 for hidden, 1 for placed and -1 when the log has no such answer, so a missing
    // answer is not mistaken for a hidden bar. Hidden is tested first because its text also
    // contains the placed prefix: an answer ending in "-1)" matches both.
    const auto shown = [](const QString& log, const QString& tag, const QString& name) {
        const QString hidden = WithResults(QStringLiteral("%1-%2=({kNormal} -1)").arg(tag, name));
        const QString placed = WithResults(QStringLiteral("%1-%2=({kNormal} ").arg(tag, name));
        return log.contains(hidden) ? 0 : log.contains(placed) ? 1 : -1;
    };
    // The user shows a bar that was off and hides one that was on.
    const QString choice =
        QStringLiteral("(probe-toolbar 59 \"%1\")\n(probe-toolbar 61 \"%2\")\n").arg(off.first(), on.first());
    // The choice is appended after the placement queries, so the first answers show the untouched
    // starting state. The second script changes nothing and only reads what was carried over.
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/first.scr"),
                                AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), placements("first") + choice))));
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/second.scr"),
                                AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), placements("second")))));
    // One log is read for both runs, and the first and second tags keep their answers apart.
    const QString log = CommandLog();
    for (const QString& name : on)
        EXPECT_EQ(shown(log, "first", name), 1) << name.toStdString() << "\n" << log.toStdString();
    for (const QString& name : off)
        EXPECT_EQ(shown(log, "first", name), 0) << name.toStdString() << "\n" << log.toStdString();
    EXPECT_EQ(shown(log, "second", off.first()), 1) << log.toStdString();
    EXPECT_EQ(shown(log, "second", on.first()), 0) << log.toStdString();
    // Skips the first bar, which the user hid; the others must not have changed with it.
    for (const QString& name : on.mid(1))
        EXPECT_EQ(shown(log, "second", name), 1) << name.toStdString();
}

// A customisation file refused because its group is loaded already (the main
// file itself, or a file loaded twice) leaves the tool bars of the loaded group
// where they are, in this session and in the saved workspace.
TEST_F(AddOnToolbars, AGroupRefusedAsLoadedAlreadyLeavesTheShownToolbars)
{
    // Gives the profile its own menu.xml, whose path the main step then tries to load as if it
    // were a new file.
    ASSERT_TRUE(RunScript(Script(QStringLiteral("first.scr"), QStringLiteral("_EXIT\n"))));
    QDirIterator main(Path("config"), {QStringLiteral("menu.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(main.hasNext());
    const QString mainFile = main.next();
    const QString extra =
        Write(QStringLiteral("work/extra.xml"),
              QStringLiteral("<ui><partial_file_list/>"
                             "<group name=\"EXTRA\" id=\"{0d7b9a52-1c3e-4f11-8a6b-5e2f4c3d2b10}\">"
                             "<menus/><toolbars><toolbar UID=\"TB_EXTRA\" name=\"Extra\" definition_ref=\"\" "
                             "on_by_default=\"true\" orientation=\"8\"/></toolbars></group></ui>\n"));
    QString calls;
    // Each load that must be refused sits between two placement queries, so the answers before and
    // after can be compared: Standard stays at 3 and Extra at 4.
    const QList<QPair<QString, QString>> steps = {
        {"standard", "74 \"Standard\""},
        {"main", QStringLiteral("55 \"%1\"").arg(mainFile)},
        {"standardafter", "74 \"Standard\""},
        {"extra", QStringLiteral("55 \"%1\"").arg(extra)},
        {"shown", "74 \"Extra\""},
        {"extraagain", QStringLiteral("55 \"%1\"").arg(extra)},
        {"shownafter", "74 \"Extra\""},
    };
    for (const auto& [tag, arguments] : steps)
        // The result is printed after the call: a refusal may print its message first.
        calls +=
            QStringLiteral("(progn (setq r (probe-toolbar %2)) (princ \"\\n%1=\") (prin1 r))\n").arg(tag, arguments);
    ASSERT_TRUE(
        RunScript(Write(QStringLiteral("work/twice.scr"), AddOnScriptText(QStringLiteral(ADDON_PROBE_PATH), calls))));
    ExpectLogShows(CommandLog(),
                   {"standard=({kNormal} 3)", "main=({kError})", "standardafter=({kNormal} 3)", "extra=({kNormal})",
                    "shown=({kNormal} 4)", "extraagain=({kError})", "shownafter=({kNormal} 4)"});
    // The saved workspace is checked as well, since a refusal could leave the bars on the screen
    // yet drop them from the file that the next start uses.
    const QString workspace = ProfileFile(QStringLiteral("Workspace.xml"));
    EXPECT_TRUE(workspace.contains(QStringLiteral("uid=\"TB_STANDARD\""))) << workspace.toStdString();
    EXPECT_TRUE(workspace.contains(QStringLiteral("uid=\"TB_EXTRA\""))) << workspace.toStdString();
}

} // namespace

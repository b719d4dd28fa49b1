// End-to-end: what the running program does with undo, the document-state
// variables, prompts and typing. Every case drives the real `orvel`: with a
// `-b` script, or typed keys under a virtual X server. What the command
// window showed is read back from its log (LOGFILEMODE), values from the
// saved drawing and the saved profile.
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <vector>

namespace {

class RunningProgram : public ::testing::Test, protected PrivateProgramHome
{
protected:
    QProcessEnvironment Environment() const { return ProgramEnvironment(true); }

    // Runs the program on a script; true when it ended by itself with 0.
    bool RunScript(const QString& script, QString* errors = nullptr) const
    {
        return RunProgram(OrvelProgramPath(), {"-nologo", "-b", script}, {}, errors);
    }

    // The command window's log (in the profile's log folder), one finished line each.
    QStringList LogLines() const
    {
        const QString log = CommandLog();
        return log.isEmpty() ? QStringList() : log.split(QLatin1Char('\n'));
    }

    QString ProfileText() const { return ProfileFile(QStringLiteral("profile.xml")); }
};

bool HasLine(const QStringList& lines, const QString& wanted)
{
    for (const QString& line : lines)
        if (line.trimmed() == wanted)
            return true;
    return false;
}

bool HasLineContaining(const QStringList& lines, const QString& wanted)
{
    for (const QString& line : lines)
        if (line.contains(wanted))
            return true;
    return false;
}

TEST_F(RunningProgram, UndoAndRedoRestoreHeaderAndApplicationValuesOfRealCommands)
{
    const QString undone = Path(QStringLiteral("work/undone.dxf"));
    const QString redone = Path(QStringLiteral("work/redone.dxf"));
    const QString script =
        Script(QStringLiteral("undo.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                          "SETVAR LTSCALE 3\nSETVAR ZOOMFACTOR 45\n"
                                                          "SETVAR LTSCALE 5\nSETVAR ZOOMFACTOR 77\n"
                                                          "_UNDO 2\n_SAVE %1\n_REDO\n_SAVE %2\n_EXIT\n")
                                               .arg(undone, redone));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();

    // Two steps back: the drawing's LTSCALE and the application's ZOOMFACTOR.
    EXPECT_EQ(DxfHeaderValue(undone, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
    EXPECT_TRUE(ProfileText().contains("name=\"ZOOMFACTOR\" type=\"short\" value=\"45\""))
        << ProfileText().toStdString();
    // Saving in between keeps the redo step; REDO brings the last undone one back.
    EXPECT_EQ(DxfHeaderValue(redone, QStringLiteral("$LTSCALE")).toDouble(), 5.0);
    const QStringList log = LogLines();
    EXPECT_TRUE(HasLine(log, QStringLiteral("Undo SETVAR"))) << log.join('\n').toStdString();
    EXPECT_FALSE(HasLineContaining(log, QStringLiteral("Everything has been undone"))) << log.join('\n').toStdString();
}

TEST_F(RunningProgram, AScriptWithOneUndoSavesTheEarlierValue)
{
    const QString drawing = Path(QStringLiteral("work/plan.dxf"));
    const QString script =
        Script(QStringLiteral("undo1.scr"),
               QStringLiteral("SETVAR LTSCALE 3\nSETVAR LTSCALE 5\n_UNDO 1\n_SAVE %1\n_EXIT\n").arg(drawing));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 3.0);
}

// A change made at the prompt outside any command (a typed expression) is a
// step of its own: the next UNDO takes back that change, not the command
// before it, also right after an UNDO or a REDO; the undone change still comes
// back with REDO, and an expression that changes nothing gives no step.
TEST_F(RunningProgram, AChangeMadeAtThePromptIsTheNextStepUndone)
{
    struct Case
    {
        const char* name;
        QStringList steps; // each ends with a save
        std::vector<double> ltscale;
    };
    const Case cases[] = {
        {"after-command",
         {"SETVAR LTSCALE 9\n(setvar \"LTSCALE\" 11)\n_UNDO 1\n", "_UNDO 1\n", "_REDO\n(princ \"x\")\n_REDO\n"},
         {9.0, 1.0, 11.0}},
        {"after-undo-redo",
         {"SETVAR LTSCALE 2\nSETVAR LTSCALE 3\n_UNDO 1\n(setvar \"LTSCALE\" 7)\n_UNDO 1\n", "_REDO\n",
          "(setvar \"LTSCALE\" 8)\n_UNDO 1\n", "_UNDO 1\n"},
         {2.0, 7.0, 7.0, 2.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString text;
        QStringList saved;
        for (const QString& step : c.steps) {
            saved << Path(QStringLiteral("work/%1-%2.dxf").arg(QLatin1String(c.name)).arg(saved.size()));
            text += step + QStringLiteral("_SAVE %1\n").arg(saved.last());
        }
        QString errors;
        ASSERT_TRUE(RunScript(Script(QStringLiteral("%1.scr").arg(QLatin1String(c.name)), text + "_EXIT\n"), &errors))
            << errors.toStdString();
        for (qsizetype i = 0; i < saved.size(); ++i)
            EXPECT_EQ(DxfHeaderValue(saved[i], QStringLiteral("$LTSCALE")).toDouble(), c.ltscale[i])
                << saved[i].toStdString();
    }
}

// UNDO's options: commands between Begin and End come back as one step named
// once as a group, their own names silent, also when redone; Back undoes to
// the mark and no further.
TEST_F(RunningProgram, UndoGroupsAndMarksTakeBackWholeRunsOfCommands)
{
    const QString back = Path(QStringLiteral("work/back.dxf"));
    const QString group = Path(QStringLiteral("work/group.dxf"));
    const QString redone = Path(QStringLiteral("work/regroup.dxf"));
    const QString script = Script(QStringLiteral("groups.scr"),
                                  QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LTSCALE 2\n"
                                                 "_UNDO _Begin\nSETVAR LTSCALE 3\nSETVAR LTSCALE 4\n_UNDO _End\n"
                                                 "_UNDO _Mark\nSETVAR LTSCALE 5\nSETVAR LTSCALE 6\n_UNDO _Back\n"
                                                 "_SAVE %1\n_UNDO 1\n_SAVE %2\n_REDO\n_SAVE %3\n_EXIT\n")
                                      .arg(back, group, redone));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();

    EXPECT_EQ(DxfHeaderValue(back, QStringLiteral("$LTSCALE")).toDouble(), 4.0);
    EXPECT_EQ(DxfHeaderValue(group, QStringLiteral("$LTSCALE")).toDouble(), 2.0);
    EXPECT_EQ(DxfHeaderValue(redone, QStringLiteral("$LTSCALE")).toDouble(), 4.0);
    const QStringList log = LogLines();
    const QString text = log.join('\n');
    const auto count = [&text](const QString& wanted) { return text.count(wanted); };
    EXPECT_EQ(count(QStringLiteral("GROUP")), 2) << text.toStdString();       // undone, then redone
    EXPECT_EQ(count(QStringLiteral("Undo SETVAR")), 2) << text.toStdString(); // the two after the mark
    EXPECT_EQ(count(QStringLiteral("Redo SETVAR")), 0) << text.toStdString();
    EXPECT_EQ(count(QStringLiteral("Mark encountered")), 1) << text.toStdString();
}

// Two marks set one after the other stop two UNDO Backs: the second stops
// at once, rather than undoing everything.
TEST_F(RunningProgram, EveryMarkSetStopsAnUndoBack)
{
    QStringList saved;
    for (int i = 0; i < 3; ++i)
        saved << Path(QStringLiteral("work/back-%1.dxf").arg(i));
    const QString script = Script(QStringLiteral("marks.scr"),
                                  QStringLiteral("SETVAR USERI1 1\n_UNDO _Mark\n_UNDO _Mark\nSETVAR USERI1 2\n"
                                                 "_UNDO _Back\n_SAVE %1\n_UNDO _Back\n_SAVE %2\n_UNDO _Back\n_SAVE %3\n"
                                                 "_EXIT\n")
                                      .arg(saved[0], saved[1], saved[2]));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();
    const int expected[] = {1, 1, 0};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(DxfHeaderValue(saved[i], QStringLiteral("$USERI1")).toInt(), expected[i]) << i;
}

// A group is one step only once something is done in it: UNDO right after
// the UNDO that begins one takes the steps before it, and REDO there still
// brings back what was undone. A REDO with nothing to redo inside a group
// leaves the group whole.
TEST_F(RunningProgram, AGroupCountsOnlyWithItsChangesAndARedoInsideLeavesItWhole)
{
    struct Case
    {
        const char* name;
        const char* script; // after USERI1 was set to 1, then to 2
        int useri1;
    };
    const Case cases[] = {
        {"undo-after-begin", "_UNDO _Begin\n_UNDO 2\n", 0},
        {"redo-after-begin", "_UNDO 1\n_UNDO _Begin\n_REDO\n", 2},
        {"empty-group", "_UNDO _Begin\n_UNDO _End\n_UNDO 1\n", 1},
        {"redo-in-group", "_UNDO _Begin\nSETVAR USERI1 3\n_REDO\nSETVAR USERI1 4\n_UNDO _End\n_UNDO 1\n", 2},
        {"redo-given-up-in-group",
         "_UNDO 1\n_UNDO _Begin\nSETVAR USERI1 3\n_REDO\nSETVAR USERI1 4\n_UNDO _End\n_UNDO 1\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString saved = Path(QStringLiteral("work/%1.dxf").arg(QLatin1String(c.name)));
        const QString script = Script(QStringLiteral("%1.scr").arg(QLatin1String(c.name)),
                                      QStringLiteral("SETVAR USERI1 1\nSETVAR USERI1 2\n%1_SAVE %2\n_EXIT\n")
                                          .arg(QLatin1String(c.script), saved));
        QString errors;
        ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();
        EXPECT_EQ(DxfHeaderValue(saved, QStringLiteral("$USERI1")).toInt(), c.useri1);
    }
}

// A transparent command runs inside the step of the command it interrupts:
// one UNDO takes back both.
TEST_F(RunningProgram, ATransparentCommandIsUndoneWithTheCommandItInterrupted)
{
    const QString before = Path(QStringLiteral("work/before.dxf"));
    const QString drawing = Path(QStringLiteral("work/transparent.dxf"));
    const QString script =
        Script(QStringLiteral("transparent.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LTSCALE 2\n"
                                                                 "SETVAR ZOOMFACTOR 'SETVAR LTSCALE 4 50\n"
                                                                 "_SAVE %1\n_UNDO 1\n_SAVE %2\n_EXIT\n")
                                                      .arg(before, drawing));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();
    const QStringList log = LogLines();
    EXPECT_TRUE(HasLine(log, QStringLiteral("Resuming SETVAR command."))) << log.join('\n').toStdString();
    // The transparent SETVAR did set LTSCALE, and the one UNDO took it back.
    EXPECT_EQ(DxfHeaderValue(before, QStringLiteral("$LTSCALE")).toDouble(), 4.0);
    EXPECT_EQ(DxfHeaderValue(drawing, QStringLiteral("$LTSCALE")).toDouble(), 2.0);
    EXPECT_TRUE(ProfileText().contains("name=\"ZOOMFACTOR\" type=\"short\" value=\"60\""))
        << ProfileText().toStdString();
}

TEST_F(RunningProgram, DocumentStateVariablesFollowTheDrawingAndItsCommands)
{
    const QString drawing = Path(QStringLiteral("work/state.dxf"));
    const QString script =
        Script(QStringLiteral("state.scr"),
               QStringLiteral("SETVAR LOGFILEMODE 1\n"
                              "SETVAR DBMOD\n"
                              "SETVAR LTSCALE 2\n"
                              "SETVAR DBMOD\n"
                              "_SAVE %1\n"
                              "SETVAR DBMOD\n"
                              "SETVAR CMDACTIVE\nSETVAR CMDNAMES\nSETVAR DWGPREFIX\nSETVAR PREVCMD\nSETVAR CDATE\n"
                              "_EXIT\n")
                   .arg(drawing));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();
    const QStringList log = LogLines();
    const std::string shown = log.join('\n').toStdString();

    // A new drawing is unmodified; a change marks it; a save clears the mark.
    QStringList dbmod;
    for (const QString& line : log)
        if (line.startsWith(QLatin1String("DBMOD = ")))
            dbmod << line.trimmed();
    ASSERT_EQ(dbmod.size(), 3) << shown;
    EXPECT_EQ(dbmod[0], QStringLiteral("DBMOD = 0 (read only)"));
    EXPECT_EQ(dbmod[1], QStringLiteral("DBMOD = 4 (read only)")) << "a header variable's change";
    EXPECT_EQ(dbmod[2], QStringLiteral("DBMOD = 0 (read only)"));

    // Read while SETVAR itself runs from a script: a command (1) and a script (4).
    EXPECT_TRUE(HasLine(log, QStringLiteral("CMDACTIVE = 5 (read only)"))) << shown;
    EXPECT_TRUE(HasLine(log, QStringLiteral("CMDNAMES = SETVAR (read only)"))) << shown;
    // The saved drawing's folder, with one trailing separator.
    const QString folder = QDir::toNativeSeparators(QFileInfo(drawing).canonicalPath()) + QDir::separator();
    EXPECT_TRUE(HasLine(log, QStringLiteral("DWGPREFIX = %1 (read only)").arg(folder))) << shown;
    // The date as a number: YYYYMMDD.HHMMSS and hundredths.
    EXPECT_TRUE(log.filter(QRegularExpression(QStringLiteral("^CDATE = 20\\d{6}\\.\\d+ \\(read only\\)$"))).size() == 1)
        << shown;
}

// DBMOD tells what changed: bit 4 a header variable, bit 1 an object; TDINDWG
// counts the editing time while the session goes on.
TEST_F(RunningProgram, DbmodSaysWhatChangedAndTheEditingTimeCountsDuringTheSession)
{
    const QString drawing =
        Write(QStringLiteral("work/doors.dxf"),
              QStringLiteral("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n0\nLAYER\n2\nDOORS\n70\n0\n"
                             "62\n1\n6\nCONTINUOUS\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n5\n31\n0\n0\nENDSEC\n"
                             "0\nEOF\n"));
    const QString script =
        Script(QStringLiteral("bits.scr"),
               QStringLiteral("SETVAR LOGFILEMODE 1\n"
                              "(princ (strcat \"\\nopened=\" (itoa (getvar \"DBMOD\"))))\n"
                              "SETVAR CLAYER DOORS\n"
                              "(princ (strcat \"\\nheader=\" (itoa (getvar \"DBMOD\"))))\n"
                              "_DELETE ALL\n\n"
                              "(princ (strcat \"\\nobject=\" (itoa (getvar \"DBMOD\"))))\n"
                              "(princ (if (> (getvar \"TDINDWG\") 0.0) \"\\nediting=counting\" \"\\nediting=zero\"))\n"
                              "_SAVE %1\n_EXIT\n")
                   .arg(Path(QStringLiteral("work/saved.dxf"))));
    QString errors;
    ASSERT_TRUE(RunProgram(OrvelProgramPath(), {"-nologo", drawing, "-b", script}, {}, &errors))
        << errors.toStdString();
    const QStringList log = LogLines();
    const std::string shown = log.join('\n').toStdString();
    EXPECT_TRUE(HasLine(log, QStringLiteral("opened=0"))) << shown;
    EXPECT_TRUE(HasLine(log, QStringLiteral("header=4"))) << shown;
    EXPECT_TRUE(HasLine(log, QStringLiteral("object=5"))) << shown;
    EXPECT_TRUE(HasLine(log, QStringLiteral("editing=counting"))) << shown;
}

// A new drawing's SAVE offers a name this program writes, in the drawings
// folder of the profile: Enter takes it.
TEST_F(RunningProgram, ANewDrawingIsSavedUnderTheNameSaveOffers)
{
    const QString script =
        Script(QStringLiteral("save.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR LTSCALE 3\n_SAVE\n\n_EXIT\n"));
    QString errors;
    ASSERT_TRUE(RunScript(script, &errors)) << errors.toStdString();
    const std::string shown = LogLines().join('\n').toStdString();
    QStringList saved;
    QDirIterator it(home.path(), {QStringLiteral("Drawing*")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        saved << it.next();
    ASSERT_EQ(saved.size(), 1) << saved.join(' ').toStdString() << shown;
    EXPECT_EQ(QFileInfo(saved[0]).fileName(), QStringLiteral("Drawing1.dxf"));
    EXPECT_EQ(QFileInfo(saved[0]).dir().dirName(), QStringLiteral("My Drawings"));
    EXPECT_EQ(DxfHeaderValue(saved[0], QStringLiteral("$LTSCALE")).toDouble(), 3.0);
}

TEST_F(RunningProgram, AnOutOfRangeProfileValueLoadsAsTheDefaultWithOneLine)
{
    // A first run writes the profile; then the user's file holds values no
    // variable takes: OSMODE beyond a short, a yes/no value of 2.
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"));
    ASSERT_TRUE(RunScript(exit));
    QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString profilePath = it.next();
    QFile profile(profilePath);
    ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(profile.readAll());
    profile.close();
    const QRegularExpression osmode(QStringLiteral("name=\"OSMODE\" type=\"short\" value=\"-?\\d+\""));
    const QRegularExpression logfilemode(QStringLiteral("name=\"LOGFILEMODE\" type=\"short\" value=\"\\d+\""));
    ASSERT_TRUE(text.contains(osmode)) << text.toStdString();
    text.replace(osmode, QStringLiteral("name=\"OSMODE\" type=\"short\" value=\"70000\""));
    ASSERT_TRUE(text.contains(logfilemode));
    const QRegularExpression yesNo(QStringLiteral("name=\"(\\w+)\" type=\"bool\" value=\"(true|false)\""));
    const QRegularExpressionMatch firstYesNo = yesNo.match(text);
    ASSERT_TRUE(firstYesNo.hasMatch()) << "the profile keeps yes/no values";
    const QString yesNoName = firstYesNo.captured(1);
    text.replace(firstYesNo.capturedStart(), firstYesNo.capturedLength(),
                 QStringLiteral("name=\"%1\" type=\"bool\" value=\"2\"").arg(yesNoName));
    ASSERT_TRUE(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
    profile.write(text.toUtf8());
    profile.close();

    const QString show = Script(QStringLiteral("show.scr"), QStringLiteral("SETVAR OSMODE\n\n_EXIT\n"));
    QString errors;
    ASSERT_TRUE(RunScript(show, &errors)) << errors.toStdString();
    const QStringList log = LogLines();
    const std::string shown = log.join('\n').toStdString();
    EXPECT_TRUE(HasLineContaining(log, QStringLiteral("Enter new value for OSMODE <37>"))) << shown;
    EXPECT_FALSE(HasLineContaining(log, QStringLiteral("<4464>"))) << shown;
    EXPECT_TRUE(HasLine(log, QStringLiteral("The profile holds an invalid value for OSMODE; its default is used.")))
        << shown;
    EXPECT_TRUE(
        HasLine(log, QStringLiteral("The profile holds an invalid value for %1; its default is used.").arg(yesNoName)))
        << shown;
}

// Profile messages are text, not markup: the default profile's name keeps its
// angle brackets in the command window.
TEST_F(RunningProgram, AProfileMessageShowsTheProfilesNameAsWritten)
{
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"));
    ASSERT_TRUE(RunScript(exit));
    QDirIterator it(Path("config"), {QStringLiteral("profile.xml")}, QDir::Files, QDirIterator::Subdirectories);
    ASSERT_TRUE(it.hasNext());
    const QString profilePath = it.next();
    // The copy holds what the profile held; the profile itself no longer reads.
    const QString copyPath = QFileInfo(profilePath).dir().filePath(QStringLiteral("profile_copy.xml"));
    QFile::remove(copyPath);
    ASSERT_TRUE(QFile::copy(profilePath, copyPath));
    {
        QFile profile(profilePath);
        ASSERT_TRUE(profile.open(QIODevice::WriteOnly | QIODevice::Truncate));
        profile.write("<settings><unclosed");
    }

    QString errors;
    ASSERT_TRUE(RunScript(exit, &errors)) << errors.toStdString();
    const QStringList log = LogLines();
    EXPECT_TRUE(
        HasLineContaining(log, QStringLiteral("The profile \"<<unnamed profile>>\" has been restored from its copy")))
        << log.join('\n').toStdString() << errors.toStdString();
}

// The docked command window's state record in the profile: visible,
// floating, x, y, width, height, on top. Height -1 when there is none.
int CommandWindowHeight(const QString& profileText)
{
    const QRegularExpression record(QStringLiteral("name=\"CommandWindow\" type=\"QByteArray\" value=\"([^\"]*)\""));
    const QRegularExpressionMatch match = record.match(profileText);
    if (!match.hasMatch())
        return -1;
    QDataStream in(QByteArray::fromBase64(match.captured(1).toLatin1()));
    bool visible = false, floating = false;
    qint32 x = 0, y = 0, width = 0, height = 0;
    in >> visible >> floating >> x >> y >> width >> height;
    return in.status() == QDataStream::Ok ? height : -1;
}

// The history pane shows a few lines from the first start on, and the height
// the command window had is where the next start puts it.
TEST_F(RunningProgram, TheCommandWindowOpensAFewLinesHighAndKeepsItsHeight)
{
    const QString exit = Script(QStringLiteral("exit.scr"), QStringLiteral("_EXIT\n"));
    ASSERT_TRUE(RunScript(exit));
    const int first = CommandWindowHeight(ProfileText());
    // The title, the input line and at least two history lines.
    EXPECT_GE(first, 80) << ProfileText().toStdString();

    ASSERT_TRUE(RunScript(exit));
    EXPECT_EQ(CommandWindowHeight(ProfileText()), first);
}

// ---------------------------------------------------------------- typing under a virtual X server

using TypingIntoTheProgram = ProgramOnScreen;

TEST_F(TypingIntoTheProgram, TypedTextAnswersThePromptsTokenByToken)
{
    ASSERT_FALSE(StartOnScreen(RedLineDrawing(QStringLiteral("typing.dxf"))).isEmpty()) << "no main window";
    // Each line is typed once the one before it was taken.
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR")));
    ASSERT_TRUE(TypeLine(QStringLiteral("ZOOMFACTOR")));
    ASSERT_TRUE(TypeLine(QStringLiteral("77")));
    // Typed in one go with no Return, the words answer the prompts one by one:
    // the trailing blank ends the value.
    Tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                                     QStringLiteral("SETVAR ZOOMFACTOR 55 ")});
    ASSERT_TRUE(WaitUntil([&] {
        return CommandLog().contains(QStringLiteral("Enter new value for ZOOMFACTOR <77>: 55"));
    })) << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR ZOOMFACTOR abc")));
    ASSERT_TRUE(WaitUntil([&] { return CommandLog().contains(QStringLiteral("Invalid value.")); }))
        << CommandLog().toStdString();
    // Return at the prompt keeps the value.
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR ZOOMFACTOR")));
    ASSERT_TRUE(TypeLine(QString()));
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR PREVCMD")));
    const QStringList before = ShownWindows();
    ASSERT_TRUE(TypeLine(QStringLiteral("_EXIT")));
    ASSERT_TRUE(EndsAnsweringNo(before)) << "the typed _EXIT never ran";
    EXPECT_EQ(program.exitCode(), 0);

    const QStringList log = CommandLog().split(QLatin1Char('\n'));
    const std::string shown = log.join('\n').toStdString();
    // Each prompt was shown, and the answer typed for it follows it on its line.
    EXPECT_TRUE(HasLine(log, QStringLiteral("Enter variable name: ZOOMFACTOR"))) << shown;
    EXPECT_TRUE(HasLine(log, QStringLiteral("Enter new value for ZOOMFACTOR <60>: 77"))) << shown;
    EXPECT_TRUE(HasLineContaining(log, QStringLiteral("Enter new value for ZOOMFACTOR <77>: 55"))) << shown;
    // A refused value fails the command: its name and the reason, on a line of their own.
    EXPECT_TRUE(HasLine(log, QStringLiteral("SETVAR: Invalid value."))) << shown;
    EXPECT_TRUE(HasLineContaining(log, QStringLiteral("Enter new value for ZOOMFACTOR <55>:"))) << shown;
    // The typed commands are the drawing's command history.
    EXPECT_TRUE(HasLine(log, QStringLiteral("PREVCMD = SETVAR (read only)"))) << shown;
    EXPECT_FALSE(HasLineContaining(log, QStringLiteral("Unknown variable name"))) << shown;
    EXPECT_FALSE(HasLineContaining(log, QStringLiteral("Unrecognized command"))) << shown;
    EXPECT_TRUE(ProfileFile(QStringLiteral("profile.xml")).contains("name=\"ZOOMFACTOR\" type=\"short\" value=\"55\""))
        << ProfileFile(QStringLiteral("profile.xml")).toStdString();
}

} // namespace

// End-to-end: a command that stops on an error says why once, on a line that
// starts with its name: the error's own text when the command said nothing,
// the command's own words when it gave them, never both. With no display to
// hand the session to, a "-b" script stopped so ends the run, and so does one
// that leaves a prompt waiting.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <sys/stat.h>

namespace {

class FailedCommand : public ::testing::Test, protected PrivateProgramHome
{};

struct Failure
{
    const char* line;   // what the script runs
    const char* named;  // the line that says why starts so, once
    const char* reason; // the command's own words, said once and only there
};

TEST_F(FailedCommand, SaysWhyOnceAfterTheCommandsName)
{
    const Failure failures[] = {
        {"SETACTIVEDOCUMENT 99", "SETACTIVEDOCUMENT: ", nullptr},
        {"SETVAR NOSUCHVARIABLE 1", "SETVAR: ", "Unknown variable name."},
        {"SETVAR CLAYER NOSUCH", "SETVAR: ", "Invalid value for system variable CLAYER: no layer is named"},
        {"SHEET_CONTROL _DELETE Model", "SHEET_CONTROL: ", "The Model tab cannot be deleted."},
    };
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.line);
        // Only what this run adds to the command log counts.
        const qsizetype before = CommandLog().size();
        const auto runLog = [&] { return CommandLog().mid(before); };
        // A script stops at a failed command, and with no display the run ends there.
        const QString script =
            Write(QStringLiteral("work/fails.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n%1\n").arg(failure.line));
        QProcess program;
        program.setProcessEnvironment(ProgramEnvironment(true));
        program.setWorkingDirectory(Path("work"));
        program.start(OrvelProgramPath(), {"-nologo", "-b", script});
        ASSERT_TRUE(program.waitForFinished(kPatientMs)) << runLog().toStdString();
        const QString log = runLog();
        EXPECT_TRUE(log.contains(QStringLiteral("Command failed."))) << log.toStdString();
        EXPECT_EQ(log.count(QLatin1String(failure.named)), 1) << log.toStdString();
        const qsizetype at = log.indexOf(QLatin1String(failure.named)) + qsizetype(qstrlen(failure.named));
        const QString said = log.mid(at).section(QLatin1Char('\n'), 0, 0).trimmed();
        if (failure.reason) {
            EXPECT_TRUE(said.startsWith(QLatin1String(failure.reason))) << log.toStdString();
            EXPECT_EQ(log.count(QLatin1String(failure.reason)), 1) << log.toStdString();
        } else {
            // After the command's name comes a reason a user can read.
            EXPECT_FALSE(said.isEmpty()) << log.toStdString();
        }
    }
}

// Offscreen nobody can take over a run whose script stopped: it ends at
// once with the reason on its error stream and a non-zero status, and what
// the script would have written after the failure is never written.
TEST_F(FailedCommand, AnUnattendedRunEndsWhereItsScriptStops)
{
    Write(QStringLiteral("work/plain.txt"), QStringLiteral("not a folder"));
    // A drawing the script opens, outside the working folder.
    ASSERT_TRUE(QDir(Path(QString())).mkpath(QStringLiteral("other")));
    const QString other =
        Write(QStringLiteral("other/other.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"));
    // A named pipe named like a drawing, which nobody writes to.
    const QString pipe = Path(QStringLiteral("other/pipe.dxf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A drawing of the other format, which this program does not read.
    const QString dwg = Write(QStringLiteral("other/plan.dwg"), QStringLiteral("AC1032"));
    struct Stop
    {
        QString line;   // what fails in the script
        QString reason; // the error stream says so
    };
    const Stop stops[] = {
        // A file stands where the folder would be: refused even to a superuser.
        {QStringLiteral("_SAVE %1").arg(Path("work/plain.txt/copy.dxf")), QStringLiteral("SAVE: ")},
        {QStringLiteral("NOSUCHCOMMAND"), QStringLiteral("Unrecognized command NOSUCHCOMMAND.")},
        {QStringLiteral("_OPEN %1").arg(Path("work/missing.dxf")), QStringLiteral("OPEN")},
        {QStringLiteral("_OPEN %1").arg(pipe), QStringLiteral("OPEN: Can't open file")},
        {QStringLiteral("_OPEN %1").arg(dwg),
         QStringLiteral("DWG drawings cannot be read by Orvel; save the drawing as DXF in the program that made it.")},
        {QStringLiteral("_LOADSCRIPT %1").arg(pipe), QStringLiteral("LOADSCRIPT: Cannot read the script")},
        {QStringLiteral("SETVAR LTSCALE -5"), QStringLiteral("SETVAR: ")},
        // The script starts itself again each time it gets here, each run
        // inside the one before: refused before they overflow the stack.
        {QStringLiteral("_RUNLASTSCRIPT"), QStringLiteral("RUNLASTSCRIPT: Scripts are nested too deeply: %1 was not "
                                                          "started.")
                                               .arg(Path("work/stops.scr"))},
        // The rest of the script runs in the drawing it opened, and stops there.
        {QStringLiteral("SETVAR FILEDIA 0\n_OPEN\n%1\n_SAVE %2").arg(other, Path("work/plain.txt/copy.dxf")),
         QStringLiteral("SAVE: ")},
    };
    const QString after = Path(QStringLiteral("work/after.dxf"));
    for (const Stop& stop : stops) {
        SCOPED_TRACE(stop.line.toStdString());
        const QString script = Write(QStringLiteral("work/stops.scr"),
                                     QStringLiteral("SETVAR LTSCALE 3\n%1\n_SAVE %2\n_EXIT\n").arg(stop.line, after));
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                      [](QProcess& process) { return process.waitForFinished(kPatientMs); });
        ASSERT_TRUE(run.finished) << "the run waited for a user it has not got";
        EXPECT_TRUE(run.normalExit);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(stop.reason)) << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(after)) << "the script went on after its failure";
        EXPECT_EQ(QDir(Path("work")).entryList(QDir::Files), (QStringList{"plain.txt", "stops.scr"}));
    }
}

// Offscreen nobody answers a prompt the script leaves waiting: the script
// that ends in the middle of a command, the one whose refused answer made
// the prompt take the script's later lines as answers, until none is left,
// and the one whose LISP expression starts a command it does not finish. The
// run ends there: no later line runs, not even the script's own _EXIT.
TEST_F(FailedCommand, AnUnattendedRunEndsAtAPromptItsScriptLeavesWaiting)
{
    const QString after = Path(QStringLiteral("work/after.dxf"));
    const QString unanswered[] = {
        QStringLiteral("SETVAR INSBASE\n"),
        QStringLiteral("SETVAR INSBASE 1,2,\n_SAVE %1\n_EXIT\n").arg(after),
        QStringLiteral("(command \"SETVAR\" \"INSBASE\")\nSETVAR LTSCALE 9\n_SAVE %1\n_EXIT\n").arg(after),
    };
    for (const QString& lines : unanswered) {
        SCOPED_TRACE(lines.toStdString());
        const QString script = Write(QStringLiteral("work/waits.scr"), lines);
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                      [](QProcess& process) { return process.waitForFinished(kPatientMs); });
        ASSERT_TRUE(run.finished) << "the run waited for a user it has not got";
        EXPECT_TRUE(run.normalExit);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("A prompt waits for an answer that the script does not give.")))
            << run.errors.toStdString();
        EXPECT_FALSE(QFile::exists(after));
    }
}

// A script that cannot be found or read stops before its first line: offscreen
// the run ends at once with the reason and a non-zero status, and nothing is saved.
TEST_F(FailedCommand, AnUnattendedRunWhoseScriptCannotBeReadEnds)
{
    QDir().mkpath(Path(QStringLiteral("work/a folder.scr")));
    // A named pipe nobody writes to: its open would wait for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path(QStringLiteral("work/a pipe.scr"))).constData(), 0600), 0);
    struct Unread
    {
        QString script; // what -b names
        QString reason; // the error stream says so
    };
    const Unread unread[] = {
        {Path(QStringLiteral("work/no such script.scr")), QStringLiteral("Cannot find script %1")},
        {Path(QStringLiteral("work/a folder.scr")), QStringLiteral("Cannot read the script %1.")},
        {Path(QStringLiteral("work/a pipe.scr")), QStringLiteral("Cannot read the script %1.")},
    };
    for (const Unread& script : unread) {
        SCOPED_TRACE(script.script.toStdString());
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script.script},
                                      [](QProcess& process) { return process.waitForFinished(kPatientMs); });
        ASSERT_TRUE(run.finished) << "the run waited for a user it has not got";
        EXPECT_TRUE(run.normalExit);
        EXPECT_NE(run.exitCode, 0);
        EXPECT_TRUE(run.errors.contains(script.reason.arg(script.script))) << run.errors.toStdString();
        EXPECT_TRUE(QDir(Path("work")).entryList(QDir::Files).isEmpty());
    }
}

// A command that a LISP expression of the script runs fails to that
// expression, which goes on with nil, and the script with it: that is no stop
// of the script, and an unattended run reports only the stop that ends it.
TEST_F(FailedCommand, AFailureInsideTheScriptsLispIsNoStopOfTheScript)
{
    struct Run
    {
        QString lines;     // after the LISP expression's failing commands
        bool saves;        // whether the script gets to its _SAVE
        QString stoppedBy; // the reason of the stop, or empty when the run ends with its _EXIT
    };
    const Run runs[] = {
        {QString(), true, QString()},
        {QStringLiteral("SETVAR LTSCALE -5\n"), false, QStringLiteral("SETVAR: ")},
    };
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    for (const Run& expected : runs) {
        SCOPED_TRACE(expected.lines.toStdString());
        QFile::remove(saved);
        const QString script = Write(QStringLiteral("work/lisp.scr"),
                                     QStringLiteral("(command \"NOSUCHCMD\")\n(command \"SETVAR\" \"LTSCALE\" -7)\n") +
                                         expected.lines + QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved));
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                      [](QProcess& process) { return process.waitForFinished(kPatientMs); });
        ASSERT_TRUE(run.finished) << "the run waited for a user it has not got";
        EXPECT_TRUE(run.normalExit);
        EXPECT_EQ(QFile::exists(saved), expected.saves);
        EXPECT_FALSE(run.errors.contains(QStringLiteral("NOSUCHCMD"))) << run.errors.toStdString();
        if (expected.stoppedBy.isEmpty()) {
            EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        } else {
            EXPECT_NE(run.exitCode, 0);
            EXPECT_TRUE(run.errors.contains(expected.stoppedBy)) << run.errors.toStdString();
        }
    }
}

// A script goes on in the drawing it opens, and closing that drawing hands the
// rest of the script on to the drawing that is then active: no line is lost,
// so an unattended run still reaches its _SAVE and its _EXIT.
TEST_F(FailedCommand, AScriptGoesOnAfterClosingTheDrawingItOpened)
{
    const QString source = Path(QStringLiteral("work/source.dxf"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORVEL_TEST_DATA_DIR "/dxf/outside_library_r2010.dxf"), source));
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    const QString script =
        Write(QStringLiteral("work/drawings.scr"),
              QStringLiteral("_OPEN %1\nSETVAR LTSCALE 4\n_CLOSE\n_SAVE %2\n_EXIT\n").arg(source, saved));
    const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                  [](QProcess& process) { return process.waitForFinished(kPatientMs); });
    ASSERT_TRUE(run.finished) << "the script's rest was lost and the run waits for a user it has not got";
    EXPECT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    // Saved from the first drawing, the opened one being closed.
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the script never got to its _SAVE";
    EXPECT_FALSE(file.readAll().contains("CIRCLE"));
}

// A script may close the last drawing and make a new one: the rest of the
// script runs in the new drawing, so its changes and its _SAVE are not lost.
TEST_F(FailedCommand, AScriptGoesOnInTheDrawingItMakesAfterClosingTheLastOne)
{
    const QString saved = Path(QStringLiteral("work/saved.dxf"));
    const QString script = Write(QStringLiteral("work/last.scr"),
                                 QStringLiteral("_CLOSE\n_NEW\nSETVAR LTSCALE 5\n_SAVE %1\n_EXIT\n").arg(saved));
    const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                  [](QProcess& process) { return process.waitForFinished(kPatientMs); });
    ASSERT_TRUE(run.finished) << "the run waited for a user it has not got";
    EXPECT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(DxfHeaderValue(saved, QStringLiteral("$LTSCALE")).toDouble(), 5.0) << "the script's rest was lost";
}

// _EXIT ends the session where it stands in the script: the lines after it
// change and save nothing.
TEST_F(FailedCommand, NoLineOfAScriptRunsAfterItsExit)
{
    const QString after = Path(QStringLiteral("work/after.dxf"));
    const QString script =
        Write(QStringLiteral("work/exits.scr"), QStringLiteral("_EXIT\nSETVAR LTSCALE 9\n_SAVE %1\n").arg(after));
    const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", "-b", script},
                                  [](QProcess& process) { return process.waitForFinished(kPatientMs); });
    ASSERT_TRUE(run.finished);
    EXPECT_TRUE(run.normalExit);
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(QFile::exists(after)) << "the script went on after its _EXIT";
}

} // namespace

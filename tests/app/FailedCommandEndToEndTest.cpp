// End-to-end: a command that stops on an error says why once, on a line that
// starts with its name: the error's own text when the command said nothing,
// the command's own words when it gave them, never both. With no display to
// hand the session to, a "-b" script stopped so ends the run.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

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
        {QStringLiteral("SETVAR LTSCALE -5"), QStringLiteral("SETVAR: ")},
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

} // namespace

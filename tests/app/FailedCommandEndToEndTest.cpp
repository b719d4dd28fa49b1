// End-to-end: a command that stops on an error says why once, on a line that
// starts with its name: the error's own text when the command said nothing,
// the command's own words when it gave them, never both.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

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
        // A script stops at a failed command, and the program then waits for
        // its user: it is ended here once the failure was reported.
        const QString script =
            Write(QStringLiteral("work/fails.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n%1\n").arg(failure.line));
        QProcess program;
        program.setProcessEnvironment(ProgramEnvironment(true));
        program.setWorkingDirectory(Path("work"));
        program.start(OrvelProgramPath(), {"-nologo", "-b", script});
        // Everything said about the failure comes before the next prompt.
        ASSERT_TRUE(WaitUntil([&] {
            const QString log = runLog();
            const qsizetype failed = log.indexOf(QStringLiteral("Command failed."));
            return failed >= 0 && log.indexOf(QStringLiteral("Command:"), failed) > failed;
        })) << runLog().toStdString();
        program.kill();
        program.waitForFinished();
        const QString log = runLog();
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

} // namespace

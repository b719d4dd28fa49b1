// End-to-end: a command that stops on an error says why once. One that failed
// without a word gets a line with its name and the error's own text; one that
// said why keeps its own words and nothing is added.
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
    const char* line;     // what the script runs
    const char* reason;   // the line that says why, once
    const char* notShown; // what must not be added
};

TEST_F(FailedCommand, SaysWhyOnceWithTheCommandsNameWhenTheCommandSaidNothing)
{
    const Failure failures[] = {
        {"SETACTIVEDOCUMENT 99", "SETACTIVEDOCUMENT: ", nullptr},
        {"SETVAR NOSUCHVARIABLE 1", "Unknown variable name.", "SETVAR: "},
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
        EXPECT_EQ(log.count(QLatin1String(failure.reason)), 1) << log.toStdString();
        if (failure.notShown) {
            EXPECT_FALSE(log.contains(QLatin1String(failure.notShown))) << log.toStdString();
        } else {
            // After the command's name comes a reason a user can read.
            const qsizetype at = log.indexOf(QLatin1String(failure.reason)) + qsizetype(qstrlen(failure.reason));
            EXPECT_FALSE(log.mid(at).section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty()) << log.toStdString();
        }
    }
}

} // namespace

// End-to-end: a command that stops on an error says why once. One that failed
// without a word gets a line with its name and the error's own text; one that
// said why keeps its own words and nothing is added. Either way a script
// stops there, as it should after a failed command.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

class FailedCommand : public ::testing::Test, protected PrivateProgramHome
{
};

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
        QFile::remove(CommandLog());
        const QString script = Write(QStringLiteral("work/fails.scr"),
                                     QStringLiteral("SETVAR LOGFILEMODE 1\n%1\nSETVAR USERI1 5\n_EXIT\n").arg(failure.line));
        RunScript(script);
        const QString log = CommandLog();
        EXPECT_EQ(log.count(QLatin1String(failure.reason)), 1) << log.toStdString();
        if (failure.notShown)
            EXPECT_FALSE(log.contains(QLatin1String(failure.notShown))) << log.toStdString();
        // After the command's name comes a reason a user can read.
        const qsizetype at = log.indexOf(QLatin1String(failure.reason));
        EXPECT_FALSE(log.mid(at + qsizetype(qstrlen(failure.reason))).section(QLatin1Char('\n'), 0, 0).trimmed().isEmpty());
        // The script stopped at the failed command.
        EXPECT_FALSE(log.contains(QStringLiteral("Enter new value for USERI1"))) << log.toStdString();
    }
}

} // namespace

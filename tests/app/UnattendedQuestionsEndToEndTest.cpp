// End-to-end: where nobody can answer a question (the offscreen platform of a
// batch run), the program takes the question's default, says so in the command
// window, and the run goes on without waiting for anyone.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class UnattendedQuestions : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(UnattendedQuestions, ADamagedDrawingInABatchRunIsAnsweredForAndTheScriptEnds)
{
    struct Case
    {
        const char* name;
        const char* content;
        bool recovered; // whether recovery opens it, so that the script runs on it
    };
    const Case cases[] = {
        {"point.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\nabc\n20\n0\n0\nENDSEC\n0\nEOF\n", true},
        {"cut.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n", false},
        {"code.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n999999999999\nx\n", false},
    };
    const QString script = Write(QStringLiteral("work/run.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n_EXIT\n"));
    // The log is on from the start of the runs below, when the drawing opens.
    ASSERT_TRUE(RunScript(script));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString drawing = Write(QStringLiteral("work/") + QLatin1String(c.name), QString::fromLatin1(c.content));
        const qsizetype before = CommandLog().size();
        // A drawing recovery cannot open either is no drawing to run the
        // script on: the run ends there with the reason (FailedCommand).
        const RunOutcome run = RunFor(ProgramEnvironment(true), {"-nologo", drawing, "-b", script},
                                      [](QProcess& process) { return process.waitForFinished(kPatientMs); });
        ASSERT_TRUE(run.finished) << "the run waited for an answer";
        EXPECT_TRUE(run.normalExit);
        EXPECT_EQ(run.exitCode == 0, c.recovered) << run.errors.toStdString();
        const QString log = CommandLog().mid(before);
        EXPECT_TRUE(log.contains(QStringLiteral("Drawing file requires recovery. Do you want to proceed? - answered "
                                                "\"Yes\": nobody can answer here.")))
            << log.toStdString();
    }
}

} // namespace

// End-to-end: two runs of the real `orvel` of one user at the same time share
// the user's profile. Each keeps the variables it changed when it ends, and
// neither writes its own unchanged values over what the other changed.
#include "tests/support/OrvelProgram.h"
#include "tests/support/PrivateProgramHome.h"
#include "tests/support/WaitUntil.h"

#include "platform/win/SingleInstanceChannel.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

class SharedProfile : public ::testing::Test, protected PrivateProgramHome
{
protected:
    bool Run(const QString& text) { return RunScript(Write(QStringLiteral("work/run.scr"), text)); }
};

TEST_F(SharedProfile, TwoProgramsEndingInTurnKeepEachOthersChangedVariables)
{
    ASSERT_TRUE(Run(QStringLiteral("_EXIT\n"))); // the profile is made

    // The first program stays and takes its commands over its channel.
    QProcess first;
    first.setProcessEnvironment(ProgramEnvironment(true));
    first.setWorkingDirectory(Path("work"));
    first.start(OrvelProgramPath(), {QStringLiteral("-nologo")});
    ASSERT_TRUE(first.waitForStarted());
    SingleInstanceChannel channel(QStringLiteral("CAD Application"), nullptr, Path("runtime"));
    ASSERT_TRUE(WaitUntil([&] { return channel.sendCommandText(QString(), 200); }, kPatientMs));

    // A second program changes one variable and ends while the first runs on.
    ASSERT_TRUE(Run(QStringLiteral("SETVAR ZOOMFACTOR 20\n_EXIT\n")));

    // The first changes another and ends after it.
    ASSERT_TRUE(channel.sendCommandText(QStringLiteral("SETVAR PICKBOX 7\n_EXIT\n"), 10000));
    ASSERT_TRUE(first.waitForFinished(kPatientMs));
    EXPECT_EQ(first.exitCode(), 0);

    ASSERT_TRUE(Run(QStringLiteral("SETVAR LOGFILEMODE 1\nSETVAR ZOOMFACTOR\n\nSETVAR PICKBOX\n\n_EXIT\n")));
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for ZOOMFACTOR <20>"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for PICKBOX <7>"))) << log.toStdString();
}

} // namespace

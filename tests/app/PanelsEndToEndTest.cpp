// End to end through the real program: the tool-bar lock command the frame's
// menu sends, its refusal of values out of range, and the tool-bar and
// customisation commands.
#include "tests/support/PrivateProgramHome.h"

#include <gtest/gtest.h>

namespace {

class PanelsProgram : public ::testing::Test, protected PrivateProgramHome
{};

TEST_F(PanelsProgram, LockUIIsSetTransparentlyAndRefusesValuesOutOfRange)
{
    const QString script =
        Write(QStringLiteral("work/locks.scr"), QStringLiteral("SETVAR LOGFILEMODE 1\n"
                                                               "'_LOCKUI 5\n"
                                                               "SETVAR LOCKUI\n\n"
                                                               // Through LISP: a refusal does not end the script.
                                                               "(command \"_LOCKUI\" 16)\n"
                                                               "SETVAR LOCKUI\n\n"
                                                               // The shipped tool bars are listed; no name ends it.
                                                               "_TOOLBARS\n\n"
                                                               "_CUSTOMIZE\n"
                                                               "_EXIT\n"));
    ASSERT_TRUE(RunScript(script));
    const QString log = CommandLog();
    // Both reads and the refused command's own prompt show the value set first.
    EXPECT_EQ(log.count(QStringLiteral("Enter new value for LOCKUI <5>")), 3) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Requires an integer between 0 and 15."))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("The interface editor is not part of this build."))) << log.toStdString();
}

} // namespace

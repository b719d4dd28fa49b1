// End-to-end under Xvfb: Ctrl+Alt+T in the main window opens the timers
// table while timing is on ("-perfmon"), and nothing without it. Skips where
// Xvfb or xdotool is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

namespace {

class PerformanceDataEndToEnd : public ProgramOnScreen
{
protected:
    bool TableShown() const
    {
        return !Tool("xdotool", {"search", "--onlyvisible", "--name", "^Performance Data$"}).isEmpty();
    }
    // Starts the program and, once it takes the keyboard, presses
    // Ctrl+Alt+T in its main window; the window's id.
    QString PressCtrlAltT(const QStringList& switches)
    {
        const QString window = StartOnScreenWith(switches);
        EXPECT_FALSE(window.isEmpty()) << "no main window";
        EXPECT_TRUE(TypeCommandLogOn()) << "nothing typed reached the command line";
        Tool("xdotool", {"windowfocus", "--sync", window, "key", "ctrl+alt+t"});
        return window;
    }
};

TEST_F(PerformanceDataEndToEnd, CtrlAltTOpensTheTimersTableOnlyWhileTimingIsOn)
{
    PressCtrlAltT({QStringLiteral("-perfmon")});
    EXPECT_TRUE(WaitUntil([&] { return TableShown(); }));
}

TEST_F(PerformanceDataEndToEnd, CtrlAltTWithTimingOffOpensNothing)
{
    PressCtrlAltT({});
    // A line typed after the keys is taken once the keys were handled.
    EXPECT_TRUE(TypeLine("SETVAR USERI1 1")) << CommandLog().toStdString();
    EXPECT_FALSE(TableShown());
}

} // namespace

// End to end under a virtual X server: the pop-up menu of the tool bars
// (a right click on a tool bar) runs its last entry, "Customize Interface...",
// again and again, and the program lives through each: the command it starts
// runs once the menu is gone, never inside the menu's own signal. Skipped
// where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

class ToolBarMenuOnScreen : public ProgramOnScreen
{};

// On the tool bar row under the menu bar, right of the shipped buttons.
const QPoint kToolBarSpot(200, 35);

TEST_F(ToolBarMenuOnScreen, CustomizeInterfaceFromTheToolBarsMenuLeavesTheProgramRunning)
{
    const QString window = StartForTyping(
        Write(QStringLiteral("work/plain.dxf"), QStringLiteral("0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n")));
    ASSERT_FALSE(window.isEmpty());
    const QPoint toolBar = Origin(window) + kToolBarSpot;
    const QString said = QStringLiteral("The interface editor is not part of this build.");
    for (int time = 1; time <= 5; ++time) {
        SCOPED_TRACE(time);
        MoveTo(toolBar);
        ASSERT_TRUE(ClickForMenu(QStringLiteral("3"))) << "no menu";
        // Up from no entry picks the last one.
        Key(QStringLiteral("Up"));
        Key(QStringLiteral("Return"));
        ASSERT_TRUE(WaitUntil([&] { return CommandLog().count(said) >= time || Ended(program); }))
            << CommandLog().toStdString();
        ASSERT_FALSE(Ended(program)) << Errors().toStdString();
        ASSERT_TRUE(WaitForShownWindows(1)) << "the menu stays";
    }
    EXPECT_TRUE(TypeExitAndWait());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << Errors().toStdString();
}

} // namespace

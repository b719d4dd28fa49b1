// End to end under a virtual X server: the pop-up menu of the tool bars
// (a right click on a tool bar) runs its last entry, "Customize Interface...",
// again and again, and the program lives through each: the command it starts
// runs once the menu is gone, never inside the menu's own signal. Skipped
// where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSize>

namespace {

class ToolBarMenuOnScreen : public ProgramOnScreen
{
protected:
    // A window of the program shown now that was not among `before`.
    QString NewWindow(const QStringList& before) const
    {
        for (const QString& window : ShownWindows())
            if (!before.contains(window))
                return window;
        return QString();
    }
    QSize SizeOf(const QString& window) const
    {
        const QRegularExpression geometry(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
        const auto match = geometry.match(Tool("xdotool", {"getwindowgeometry", window}));
        return match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    }
};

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
        const QStringList before = ShownWindows();
        ASSERT_TRUE(ClickForMenu(QStringLiteral("3"))) << "no menu";
        // The last entry is clicked, as a user picks it: keys typed the moment
        // the menu shows may reach the window beneath before the menu has them.
        const QString menu = NewWindow(before);
        ASSERT_FALSE(menu.isEmpty());
        MoveTo(Origin(menu) + QPoint(SizeOf(menu).width() / 2, SizeOf(menu).height() - 12));
        Tool("xdotool", {"click", "1"});
        ASSERT_TRUE(WaitUntil([&] { return CommandLog().count(said) >= time || Ended(program); }))
            << CommandLog().toStdString();
        ASSERT_FALSE(Ended(program)) << Errors().toStdString();
        ASSERT_TRUE(WaitForShownWindows(1)) << "the menu stays";
    }
    EXPECT_TRUE(TypeExitAndWait());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << Errors().toStdString();
}

} // namespace

// End-to-end under a virtual X server: the customised mouse actions of the
// real program. With SHORTCUTMENU 0 a right click runs what was typed as Enter
// would; Shift with the right button runs the user's button; a double click
// on a line runs the user's double-click action for lines, and a middle
// double click runs the group's middle-button definition. Skipped where
// Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/UnhurriedGestures.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <vector>

namespace {

class MouseActions : public ProgramOnScreen
{
protected:
    void Type(const QString& text) { Tool("xdotool", {"type", "--delay", "30", text}); }
};

TEST_F(MouseActions, RightShiftRightAndDoubleClicksRunTheCustomisedActions)
{
    ASSERT_TRUE(RunScript(Write(QStringLiteral("work/first.scr"), QStringLiteral("_EXIT\n"))));
    ASSERT_TRUE(EditMainCustomisation({
        {"<double_click_actions/>", "<double_click_actions><action uid=\"DCA_1\" name=\"Lines\" class=\"OdDbLine\" "
                                    "definition_ref=\"ID_MARKLINE\"/></double_click_actions>"},
        {"<mouse_shift_clicks/>",
         "<mouse_shift_clicks><click UID=\"MB_1\" name=\"Mark\" definition_ref=\"ID_MARKSHIFT\" "
         "button_num=\"2\"/></mouse_shift_clicks>"},
        {"<middle_button_double_click_action id=\"\"/>", "<middle_button_double_click_action id=\"ID_MARKMIDDLE\"/>"},
        {"<definitions>",
         "<definitions><definition id=\"ID_MARKLINE\" name=\"Mark line\" command=\"_SETVAR USERI1 71\" "
         "iconRecource=\"\" iconName=\"\" smallIconName=\"\" description=\"\"/>"
         "<definition id=\"ID_MARKMIDDLE\" name=\"Mark middle\" command=\"_SETVAR USERI4 74\" "
         "iconRecource=\"\" iconName=\"\" smallIconName=\"\" description=\"\"/>"
         "<definition id=\"ID_MARKSHIFT\" name=\"Mark shift\" command=\"_SETVAR USERI3 73\" "
         "iconRecource=\"\" iconName=\"\" smallIconName=\"\" description=\"\"/>"},
    }));
    ASSERT_TRUE(UseUnhurriedGestures(*this));

    const QString output = Path("work/clicked.dxf");
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("mouse.dxf"))).isEmpty());
    TypeLine("SETVAR FILEDIA 0");
    TypeLine("SETVAR SHORTCUTMENU 0");
    // A middle press would start the view's pan, which takes the second click.
    TypeLine("SETVAR MBUTTONPAN 0");

    const std::vector<QPoint> line = PixelsWhen(QStringLiteral("mouse-actions-shot.png"), &IsColourOneRed,
                                                [](const std::vector<QPoint>& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    const auto [left, right] = Ends(line);
    const QPoint onLine((left.x() + right.x()) / 2, left.y());
    const QPoint empty(onLine.x(), onLine.y() - 150);
    // Each step waits for the command it ran to be taken: the pointer and
    // the keys of the next step then meet the program as the user's would.
    Tool("xdotool", {"mousemove", QString::number(empty.x()), QString::number(empty.y())});

    // Typed, then a right click: it runs as if Enter was pressed.
    qsizetype before = CommandLog().size();
    Type("_SETVAR");
    Tool("xdotool", {"click", "3"});
    // The prompt's line is finished (without the typed text in it).
    EXPECT_TRUE(WaitForLog(before, "")) << CommandLog().right(2000).toStdString();
    TypeLine("USERI2");
    TypeLine("72");

    // Shift and the right button: the user's button.
    before = CommandLog().size();
    Tool("xdotool", {"keydown", "shift"});
    Tool("xdotool", {"click", "3"});
    Tool("xdotool", {"keyup", "shift"});
    EXPECT_TRUE(WaitForLog(before, "73")) << CommandLog().right(2000).toStdString();

    // A middle double click away from the line: the group's definition runs.
    before = CommandLog().size();
    DoubleClick(empty, "2");
    EXPECT_TRUE(WaitForLog(before, "74")) << CommandLog().right(2000).toStdString();

    // A double click on the line selects it and runs the action for lines.
    before = CommandLog().size();
    DoubleClick(onLine);
    EXPECT_TRUE(WaitForLog(before, "71")) << CommandLog().right(2000).toStdString();

    TypeLine(QStringLiteral("_SAVE %1").arg(output));
    ASSERT_TRUE(TypeExitAndWait()) << CommandLog().right(2000).toStdString();
    const QString log = CommandLog();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI2")), QStringLiteral("72")) << log.right(2000).toStdString();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI3")), QStringLiteral("73")) << log.right(2000).toStdString();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI1")), QStringLiteral("71")) << log.right(2000).toStdString();
    EXPECT_EQ(DxfHeaderValue(output, QStringLiteral("$USERI4")), QStringLiteral("74")) << log.right(2000).toStdString();
}

} // namespace

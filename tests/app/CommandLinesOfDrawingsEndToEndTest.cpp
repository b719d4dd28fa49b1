// End-to-end: each drawing of the real `orvel` keeps its own command line
// under Xvfb. What a drawing says while another is shown (the idle prompt of
// the NEW that made the other one, the echo of a switch) stays in its own
// line and history, so the drawing that comes back to the front after the
// active one closes shows "Command:", and the idle prompt is said once
// however often a drawing comes back (skipped where Xvfb, xdotool or import
// is missing).
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

namespace {

class CommandLinesOfDrawings : public ProgramOnScreen
{
protected:
    // Waits until the main window's title names `drawing`.
    bool Shows(const QString& drawing)
    {
        return WaitUntil([&] {
            return !Tool(QStringLiteral("xdotool"),
                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                          QStringLiteral("\\[%1\\]").arg(drawing)})
                        .trimmed()
                        .isEmpty();
        });
    }
};

TEST_F(CommandLinesOfDrawings, TheDrawingBackAfterACloseShowsTheIdlePromptOnce)
{
    ASSERT_FALSE(StartForTypingWith({}).isEmpty());
    ASSERT_TRUE(TypeLine(QStringLiteral("_NEW")));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing2.dxf")));
    // Away and back by the keyboard: each switch runs in the drawing it leaves.
    Key(QStringLiteral("ctrl+Tab"));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing1.dxf")));
    Key(QStringLiteral("ctrl+Tab"));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing2.dxf")));
    ASSERT_TRUE(TypeLine(QStringLiteral("_CLOSE")));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing1.dxf")));
    const qsizetype closed = CommandLog().size();
    // Typed at the drawing that came back: it follows that drawing's idle
    // prompt, not an echo left over from the switch or the NEW.
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR USERI1 5")));
    ASSERT_TRUE(TypeExitAndWait());

    const QString log = CommandLog();
    const QStringList afterClose = log.mid(closed).split(QLatin1Char('\n'));
    EXPECT_TRUE(afterClose.contains(QStringLiteral("Command: SETVAR"))) << log.toStdString();
    const QStringList lines = log.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains(QStringLiteral("SETVAR"))) {
            EXPECT_EQ(lines[i], QStringLiteral("Command: SETVAR")) << "a line glued to the typed command\n"
                                                                    << log.toStdString();
        }
        if (i > 0 && lines[i] == QStringLiteral("Command:")) {
            EXPECT_NE(lines[i - 1], QStringLiteral("Command:")) << "the idle prompt twice\n" << log.toStdString();
        }
    }
    EXPECT_TRUE(lines.contains(QStringLiteral("Command: _CLOSE"))) << log.toStdString();
}

} // namespace

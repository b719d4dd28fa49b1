// End-to-end: each drawing of the real `orvel` keeps its own command line
// under Xvfb. What a drawing says after another became current (the idle
// prompt of the NEW that made the other one, the end of a switch) stays in its
// own line and history, so the drawing that comes back to the front after the
// active one closes shows "Command:", and the idle prompt is said once
// however often a drawing comes back. A switch by the keyboard or a window
// is the program's own and leaves no lines in the history; a typed answer
// stands apart from the prompt it answers (skipped where Xvfb, xdotool or
// import is missing).
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cstdlib>

namespace {

class CommandLinesOfDrawings : public ProgramOnScreen
{
protected:
    // Waits until the main window's title names `drawing`.
    bool Shows(const QString& drawing)
    {
        return WaitUntil([&] {
            return !Tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--name"), QStringLiteral("\\[%1\\]").arg(drawing)})
                        .trimmed()
                        .isEmpty();
        });
    }
    QStringList LogLines() { return CommandLog().split(QLatin1Char('\n')); }

    // The share of a row's pixels in `columns` that are white.
    static double WhiteShare(const QImage& shot, int y, int left, int columns)
    {
        int white = 0;
        for (int x = left; x < left + columns; ++x)
            white += QColor(shot.pixel(x, y)).lightness() >= 250 ? 1 : 0;
        return double(white) / columns;
    }
    // The command line in a shot of the main window at `window`: the band of
    // mostly white rows nearest the window's bottom (the status bar below it
    // is grey, the history pane's frame above it is a grey line). Its left
    // 400 pixels, where the prompt is written.
    static QRect CommandLineBand(const QImage& shot, const QRect& window)
    {
        const int left = window.left() + 2;
        int y = std::min(window.bottom(), shot.height() - 1);
        while (y > window.top() && WhiteShare(shot, y, left, 400) < 0.5)
            --y;
        const int bottom = y;
        while (y > window.top() && WhiteShare(shot, y, left, 400) >= 0.5)
            --y;
        return QRect(left, y + 1, 400, bottom - y);
    }
    // How much is written in `band`: its inked pixels, the smoothed edges of
    // the strokes with them, so that a font of thin strokes counts as much.
    static int Writing(const QImage& shot, const QRect& band)
    {
        int inked = 0;
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = band.left(); x <= band.right(); ++x)
                inked += QColor(shot.pixel(x, y)).lightness() < 200 ? 1 : 0;
        return inked;
    }
    // How much the command line shows written now.
    int CommandLineWriting(const QImage& shot) const
    {
        return Writing(shot, CommandLineBand(shot, QRect(QPoint(0, 0), QSize(1200, 900))));
    }
};

TEST_F(CommandLinesOfDrawings, TheDrawingBackAfterACloseShowsTheIdlePromptOnce)
{
    ASSERT_FALSE(StartForTypingWith({}).isEmpty());
    // The command line at its idle prompt, as it shows "Command:" (some
    // eight characters' worth of writing) once the line typed is taken.
    int idle = 0;
    ScreenshotWhen(QStringLiteral("command-lines-idle.png"), [&](const QImage& shot) {
        idle = CommandLineWriting(shot);
        return idle > 60;
    });
    ASSERT_GT(idle, 60) << "no prompt found on the command line";
    ASSERT_TRUE(TypeLine(QStringLiteral("_NEW")));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing2.dxf")));
    // Away and back by the keyboard: each switch runs in the drawing it leaves.
    Key(QStringLiteral("ctrl+Tab"));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing1.dxf")));
    Key(QStringLiteral("ctrl+Tab"));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing2.dxf")));
    ASSERT_TRUE(TypeLine(QStringLiteral("_CLOSE")));
    ASSERT_TRUE(Shows(QStringLiteral("Drawing1.dxf")));
    // The drawing that came back shows its idle prompt, as much writing as
    // "Command:" (the caret may blink in either shot), not the one character
    // of an answer left over from a switch.
    int back = 0;
    ScreenshotWhen(QStringLiteral("command-lines-back.png"), [&](const QImage& shot) {
        back = CommandLineWriting(shot);
        return std::abs(back - idle) <= std::max(25, idle / 4);
    });
    EXPECT_NEAR(back, idle, std::max(25, idle / 4)) << "the command line does not show the idle prompt";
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
            EXPECT_EQ(lines[i].toStdString(), "Command: SETVAR") << "a line glued to the typed command\n"
                                                                 << log.toStdString();
        }
        if (i > 0 && lines[i] == QStringLiteral("Command:")) {
            EXPECT_NE(lines[i - 1].toStdString(), "Command:") << "the idle prompt twice\n" << log.toStdString();
        }
    }
    // Each typed command is one line, once: no second line with its name.
    EXPECT_EQ(lines.count(QStringLiteral("Command: _NEW")), 1) << log.toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Command: _CLOSE")), 1) << log.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("NEW"))) << log.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("CLOSE"))) << log.toStdString();
    // The switches by Ctrl+Tab are no commands of the user's: nothing of them
    // is in the history.
    EXPECT_FALSE(log.contains(QStringLiteral("SETACTIVEDOCUMENT"))) << log.toStdString();
    EXPECT_FALSE(lines.contains(QStringLiteral("_NU"))) << log.toStdString();
}

TEST_F(CommandLinesOfDrawings, ATypedCornerStandsApartFromItsPrompt)
{
    ASSERT_FALSE(StartForTypingWith({}).isEmpty());
    // A window selection asked for by its keyword: both corners are typed.
    ASSERT_TRUE(TypeLine(QStringLiteral("_PSELECT")));
    ASSERT_TRUE(TypeLine(QStringLiteral("_W")));
    ASSERT_TRUE(TypeLine(QStringLiteral("5,5")));
    ASSERT_TRUE(TypeLine(QStringLiteral("110,10")));
    // Enter ends the selection.
    Key(QStringLiteral("Return"));
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR USERI2 7")));
    ASSERT_TRUE(TypeExitAndWait());
    // The same answers from a script are echoed after the same prompts.
    ASSERT_TRUE(RunScript(Script(QStringLiteral("corners.scr"),
                                 QStringLiteral("SETVAR LOGFILEMODE 1\n_PSELECT _W 5,5 110,10\n\n_EXIT\n"))));

    const QStringList lines = LogLines();
    EXPECT_EQ(lines.count(QStringLiteral("Specify first corner\u00bb 5,5")), 2) << CommandLog().toStdString();
    EXPECT_EQ(lines.count(QStringLiteral("Specify opposite corner\u00bb 110,10")), 2) << CommandLog().toStdString();
}

} // namespace

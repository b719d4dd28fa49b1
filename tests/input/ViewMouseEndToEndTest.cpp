// End-to-end under a virtual X server: the mouse in the drawing view of the
// real program. The wheel zooms as an undo step of its own, a click on a line
// selects it, shows its grips and draws it highlighted, a click on a grip and
// one elsewhere stretch the line's end there in one undo step, and a command
// that does not work on the selection drops it as it starts; Esc at the
// prompt drops the selection and what was typed. Skipped where Xvfb, xdotool
// or import is missing.
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

class ViewMouse : public ProgramOnScreen
{
protected:
    template <class Test>
    std::vector<QPoint> Pixels(Test test)
    {
        return ProgramOnScreen::Pixels(QStringLiteral("view-mouse-shot.png"), test);
    }
    // The pixels passing `test` once `enough` holds for them (see PixelsWhen).
    template <class Test, class Enough>
    std::vector<QPoint> PixelsWhen(Test test, Enough enough)
    {
        return ProgramOnScreen::PixelsWhen(QStringLiteral("view-mouse-shot.png"), test, enough);
    }
    static int Width(const std::vector<QPoint>& found)
    {
        if (found.empty())
            return 0;
        const auto [left, right] = Ends(found);
        return right.x() - left.x();
    }
};

TEST_F(ViewMouse, TheWheelZoomsAsAnUndoStepAndAClickSelectsAndAGripStretches)
{
    const QString output = Path("work/stretched.dxf");
    const QString undone = Path("work/undone.dxf");
    // The red line under a green one.
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("mouse.dxf"), 3)).isEmpty());
    TypeLine("SETVAR FILEDIA 0");

    // Thin lines are smoothed: a clearly red pixel is enough.
    const auto red = &IsColourOneRed;
    std::vector<QPoint> line = PixelsWhen(red, [](const auto& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    const auto [left, right] = Ends(line);
    const int before = right.x() - left.x();

    // One notch forward about the line's middle enlarges it, and undoing at
    // the prompt names the zoom's own step.
    const QPoint middle((left.x() + right.x()) / 2, left.y());
    Click(middle, "4");
    line = PixelsWhen(red, [&](const auto& found) { return Width(found) > before + before / 10; });
    ASSERT_FALSE(line.empty());
    EXPECT_GT(Width(line), before + before / 10) << "the wheel did not zoom";
    TypeLine("_UNDO 1");
    // A notch back about the same point shows the line as before.
    Click(middle, "5");

    // A click on the line selects it: its grips show, and it is drawn dashed
    // (highlighted), so far fewer of its pixels are red.
    const std::size_t solid =
        PixelsWhen(red, [&](const auto& found) { return std::abs(Width(found) - before) <= before / 20; }).size();
    const QPoint onLine(middle.x() + 40, middle.y());
    Click(onLine);
    const auto blue = [](const QColor& c) {
        return c.red() < 30 && c.green() > 70 && c.green() < 110 && c.blue() > 230;
    };
    const std::vector<QPoint> grips = PixelsWhen(blue, [](const auto& found) { return found.size() > 40; });
    ASSERT_GT(grips.size(), 40u) << "no grips after the click";
    QFile::remove(QStringLiteral(ORVEL_BUILD_BIN_DIR "/../grips-and-highlight-screenshot.png"));
    QFile::copy(QStringLiteral(ORVEL_BUILD_BIN_DIR "/../view-mouse-shot.png"),
                QStringLiteral(ORVEL_BUILD_BIN_DIR "/../grips-and-highlight-screenshot.png"));
    const std::size_t dashed = Pixels(red).size();
    EXPECT_LT(dashed, solid * 3 / 4) << "the selected line is not highlighted";
    EXPECT_GT(dashed, solid / 5) << "the selected line is no longer drawn";
    const QPoint end =
        *std::max_element(grips.begin(), grips.end(), [](const QPoint& a, const QPoint& b) { return a.x() < b.x(); });
    // The end grip, and a point up to the left: the end goes there.
    Click(QPoint(end.x() - 3, end.y()));
    Click(QPoint(end.x() - 3 - 100, end.y() - 100));

    TypeLine(QStringLiteral("_SAVE %1").arg(output));
    // The stretch is one undo step: undoing it puts the end back.
    TypeLine("_UNDO 1");
    TypeLine(QStringLiteral("_SAVE %1").arg(undone));
    // A command that does not work on the selection drops it as it starts:
    // the grips are gone at its first prompt.
    Click(onLine);
    ASSERT_GT(PixelsWhen(blue, [](const auto& found) { return found.size() > 40; }).size(), 40u)
        << "no grips after selecting again";
    TypeLine("_PAN");
    EXPECT_EQ(PixelsWhen(blue, [](const auto& found) { return found.empty(); }).size(), 0u)
        << "the selection outlived the start of PAN";
    Tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(TypeExitAndWait());
    const QString log = CommandLog();
    EXPECT_TRUE(log.contains(QStringLiteral("INTELLIZOOM"))) << log.toStdString();

    // The red line's start and end in the saved drawings.
    const std::vector<double> stretched = DxfLineEnds(output, 1);
    ASSERT_EQ(stretched.size(), 4u) << log.right(1500).toStdString();
    EXPECT_EQ(stretched[0], 0.0) << "the start stays";
    EXPECT_EQ(stretched[1], 0.0);
    EXPECT_LT(stretched[2], 99.0) << "the end moved left";
    EXPECT_GT(stretched[3], 1.0) << "and up";
    EXPECT_EQ(DxfLineEnds(undone, 1), (std::vector<double>{0.0, 0.0, 100.0, 0.0})) << log.right(1500).toStdString();
}

// Esc at the prompt, with the keyboard on the command line: it drops the
// selection with its grips (also after a line typed there, the road that
// left them on), and it empties the line of what was typed or recalled, so
// the next line runs alone.
TEST_F(ViewMouse, EscAtThePromptClearsTheSelectionItsGripsAndTheTypedText)
{
    ASSERT_FALSE(StartForTyping(RedLineDrawing(QStringLiteral("esc.dxf"), 3)).isEmpty());
    const std::vector<QPoint> line = PixelsWhen(&IsColourOneRed, [](const auto& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    const auto [left, right] = Ends(line);
    const QPoint onLine((left.x() + right.x()) / 2 + 40, left.y());
    const auto blue = [](const QColor& c) {
        return c.red() < 30 && c.green() > 70 && c.green() < 110 && c.blue() > 230;
    };
    const auto gripsShow = [&] { return PixelsWhen(blue, [](const auto& found) { return found.size() > 40; }); };
    const auto gripsGone = [&] { return PixelsWhen(blue, [](const auto& found) { return found.empty(); }); };

    Click(onLine);
    ASSERT_GT(gripsShow().size(), 40u) << "no grips after the click";
    ASSERT_TRUE(TypeLine("(princ 1)"));
    Click(onLine);
    ASSERT_GT(gripsShow().size(), 40u) << "no grips after the second click";
    Tool("xdotool", {"key", "Escape"});
    EXPECT_EQ(gripsGone().size(), 0u) << "the grips outlived Esc";

    // Typed text, and a recalled line, go with Esc.
    Tool("xdotool", {"type", "--delay", "30", "ABC"});
    Tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(TypeLine("SETVAR USERI1 5"));
    Tool("xdotool", {"key", "Up"});
    Tool("xdotool", {"key", "Escape"});
    ASSERT_TRUE(TypeLine("SETVAR USERI2 6"));
    ASSERT_TRUE(TypeExitAndWait());
    const QString log = CommandLog();
    EXPECT_FALSE(log.contains(QStringLiteral("Unrecognized"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for USERI1 <0>: 5"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Enter new value for USERI2 <0>: 6"))) << log.toStdString();
}

} // namespace

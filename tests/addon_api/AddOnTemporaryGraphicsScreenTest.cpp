// End-to-end under a virtual X server: the probe add-on draws temporary
// vectors over the real program's drawing view, a redraw takes them away, and
// its drag shows the dragged set following the cursor. The screenshots are
// kept beside the test's build folder. Skipped where Xvfb, xdotool or import
// is missing.
#include "tests/addon_api/ProbeOnScreen.h"
#include "tests/support/AddOnScripts.h"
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

using AddOnGraphicsOnScreen = ProbeOnScreen;

TEST_F(AddOnGraphicsOnScreen, TemporaryVectorsShowUntilARedrawAndADragShowsTheSetAtTheCursor)
{
    const QString window =
        StartOnRedLineWithTheProbe(QStringLiteral("graphics.dxf"), QStringLiteral("SETVAR DEVOPTIONS 0"));
    ASSERT_FALSE(window.isEmpty());

    const auto red = &IsColourOneRed;
    const auto blue = [](const QColor& c) { return c.blue() > 150 && c.red() < 60 && c.green() < 60; };
    const std::vector<QPoint> line =
        PixelsWhen("graphics-line.png", red, [](const std::vector<QPoint>& found) { return found.size() > 20; });
    ASSERT_GT(line.size(), 20u) << "the red line is not on the screen";
    const auto [left, right] = Ends(line);
    const int lineY = left.y();

    // A blue vector from the line's start up to the right: on the screen, not in the drawing.
    TypeLine("(probe-grvecs \"c\" 5 \"p\" 0 0 \"p\" 100 20)");
    const std::vector<QPoint> vector =
        PixelsWhen("graphics-vectors.png", blue, [](const std::vector<QPoint>& found) { return found.size() > 40; });
    ASSERT_GT(vector.size(), 40u) << "no temporary vector on the screen";
    const auto [lowest, highest] = std::minmax_element(vector.begin(), vector.end(),
                                                       [](const QPoint& a, const QPoint& b) { return a.y() < b.y(); });
    EXPECT_LT(lowest->y(), lineY - 20) << "the vector rises from the line";
    EXPECT_GE(highest->y(), lineY - 3);

    TypeLine("(probe-redraw 0 0)");
    EXPECT_LT(
        PixelsWhen("graphics-redrawn.png", blue, [](const std::vector<QPoint>& found) { return found.size() < 5; })
            .size(),
        5u)
        << "the redraw left the vector";

    // A drag of the whole drawing from the line's start: the moved line shows
    // 150 pixels above the line while the cursor is there.
    TypeLine("(setq s (probe-ssget \"_X\"))");
    TypeLine("(setq dragged (probe-dragmove s 0 0))");
    const QPoint above(left.x() + 10, lineY - 150);
    MoveTo(above - QPoint(5, 0));
    MoveTo(above);
    const auto nearIn = [](const std::vector<QPoint>& found, int y) {
        return std::count_if(found.begin(), found.end(), [y](const QPoint& p) { return std::abs(p.y() - y) <= 3; });
    };
    const std::vector<QPoint> during = PixelsWhen(
        "graphics-drag.png", red, [&](const std::vector<QPoint>& found) { return nearIn(found, lineY - 150) > 20; });
    const auto near = [&](int y) { return nearIn(during, y); };
    EXPECT_GT(near(lineY - 150), 20) << "the dragged line does not follow the cursor";
    EXPECT_GT(near(lineY), 20) << "the line itself stays";
    Tool("xdotool", {"click", "1"});
    TypeLine("(progn (princ \"dragged=\") (prin1 (car dragged)))");
    ASSERT_TRUE(TypeExitAndWait());
    EXPECT_TRUE(CommandLog().contains(WithResults(QStringLiteral("dragged={kNormal}"))))
        << CommandLog().right(1500).toStdString();
}

TEST_F(AddOnGraphicsOnScreen, AnEntityRedrawHidesShowsAndHighlightsTheEntityOnTheScreen)
{
    const QString input =
        Write(QStringLiteral("work/marks.dxf"),
              QStringLiteral("0\nSECTION\n2\nHEADER\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n"
                             "0\nLINE\n5\n30\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n11\n100\n21\n0\n31\n0\n"
                             "0\nLINE\n5\n31\n8\n0\n62\n3\n10\n0\n20\n20\n30\n0\n11\n100\n21\n20\n31\n0\n"
                             "0\nENDSEC\n0\nEOF\n"));
    const QString window = StartForTyping(input);
    ASSERT_FALSE(window.isEmpty());
    TypeLine(QStringLiteral("(addon-load \"%1\")").arg(QStringLiteral(ADDON_PROBE_PATH)));
    TypeLine("(setq red (probe-handent \"30\"))");

    const auto red = &IsColourOneRed;
    const auto green = [](const QColor& c) {
        return c.green() > 110 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
    };
    const auto count = [this](const char* name, auto test) {
        return int(Pixels(QString::fromLatin1(name), test).size());
    };
    const int whole = count("marks-whole.png", red);
    ASSERT_GT(whole, 100) << "the red line is not on the screen";
    const int greenWhole = count("marks-green.png", green);
    ASSERT_GT(greenWhole, 100) << "the green line is not on the screen";

    // Mode 2 takes the entity off the screen, mode 1 brings it back; the
    // other line stays as it was.
    // Each redraw reaches the screen a little after its line is typed: every
    // count waits for the picture it expects.
    const auto settled = [&](const char* name, auto test, auto expected) {
        int pixels = 0;
        WaitUntil([&] {
            pixels = count(name, test);
            return expected(pixels);
        });
        return pixels;
    };
    TypeLine("(probe-redraw red 2)");
    EXPECT_LT(settled("marks-hidden.png", red, [](int n) { return n < 5; }), 5) << "a hidden entity is still drawn";
    EXPECT_GT(count("marks-hidden-green.png", green), greenWhole * 9 / 10) << "the other line went with it";
    TypeLine("(probe-redraw red 1)");
    EXPECT_GT(settled("marks-shown.png", red, [&](int n) { return n > whole * 9 / 10; }), whole * 9 / 10)
        << "the entity did not come back";
    // Mode 3 highlights it (drawn dashed: part of it shows), mode 4 ends that.
    TypeLine("(probe-redraw red 3)");
    const int highlighted =
        settled("marks-highlighted.png", red, [&](int n) { return n > whole / 5 && n < whole * 4 / 5; });
    EXPECT_GT(highlighted, whole / 5) << "a highlighted entity must still show";
    EXPECT_LT(highlighted, whole * 4 / 5) << "the highlighted entity is not drawn dashed";
    TypeLine("(probe-redraw red 4)");
    EXPECT_GT(settled("marks-unhighlighted.png", red, [&](int n) { return n > whole * 9 / 10; }), whole * 9 / 10)
        << "the highlight stayed";
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace

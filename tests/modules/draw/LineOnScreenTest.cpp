// Under a virtual X server: LINE as a drafter draws it, with keys and clicks
// in the real program. The rubber band follows the cursor; F8 and F9 turn
// ortho and the snap grid on in the middle of the command and the clicks
// land exactly on the horizontal and on the grid; Undo takes back a segment,
// a bare number goes that far toward the cursor, and Esc keeps the rest;
// running endpoint and midpoint snaps pull clicks near an end and a middle
// onto them; UNDO 1 takes the whole LINE back.
// TEXT and MTEXT show where they lie and as high as they are. The drawings
// saved before and after the UNDO are read back with ezdxf (skipped where
// Xvfb, xdotool, import or ezdxf is missing).
#include "tests/support/ProgramOnScreen.h"
#include "tests/support/ViewScaleOnScreen.h"
#include "tests/support/PythonRun.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// A green line from (0, 60) to (100, 60) that shows the view's scale and
// where the origin lies, and a blue one from (120, 10) to (160, 10) whose
// end a snap finds.
QString ReferenceDrawing()
{
    return DxfDrawingOf(DxfLine(0, 60, 100, 60, 3) + DxfLine(120, 10, 160, 10, 5));
}

// The LINEs of a saved drawing that are not the reference lines, one a
// printed line "x1 y1 x2 y2" in full precision.
const char* const kLinesPrinter = R"(import sys, ezdxf
from ezdxf import recover
doc = ezdxf.readfile(sys.argv[1])
_, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors:
    print('AUDIT')
for e in doc.modelspace().query('LINE'):
    if e.dxf.color in (3, 5):
        continue
    print(' '.join(repr(v) for v in (e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y)))
)";

struct DrawnLine
{
    double x1, y1, x2, y2;
};

class LineOnScreen : public ViewScaleOnScreen<ProgramOnScreen>
{
protected:
    // How often the command log holds `text` so far.
    qsizetype Times(const QString& text) const { return CommandLog().count(text); }
    // Clicks at the drawing's (x, y) and waits until the prompt the click
    // answers is logged once more: the log takes a line once it is finished.
    bool ClickAndWaitFor(double x, double y, const QString& answered)
    {
        const qsizetype before = Times(answered);
        Click(At(x, y));
        return WaitUntil([&] { return Times(answered) > before; });
    }
    // The LINEs drawn in the saved drawing at `path`; empty when ezdxf could
    // not read it (the test failed saying why).
    std::vector<DrawnLine> LinesSavedIn(const QString& path)
    {
        const QString printed = PythonCodePrinted(QString::fromUtf8(kLinesPrinter), {path}, Path("work"));
        EXPECT_FALSE(printed.contains(QStringLiteral("AUDIT"))) << printed.toStdString();
        std::vector<DrawnLine> lines;
        for (const QString& row : printed.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList v = row.split(QLatin1Char(' '));
            if (v.size() == 4)
                lines.push_back({v[0].toDouble(), v[1].toDouble(), v[2].toDouble(), v[3].toDouble()});
        }
        return lines;
    }
};

TEST_F(LineOnScreen, KeysAndClicksDrawExactSegmentsWithTheAidsAndUndoTakesThemBack)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    ASSERT_FALSE(StartForTyping(Write(QStringLiteral("work/plan.dxf"), ReferenceDrawing())).isEmpty());
    for (const char* line : {"SETVAR FILEDIA 0", "SETVAR OSMODE 0", "SETVAR SNAPUNIT 10,10", "_ZOOM _W 0,0 200,40"})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line << CommandLog().toStdString();

    // The green line gives the scale and the origin.
    ASSERT_TRUE(MeasureFromGreenLine(QStringLiteral("line-green.png"), 4.0, 200));

    // The first point clicked near (10, 10) with the snap grid on, then the
    // rubber band from there to the cursor at (60, 30): the pixels of its
    // quarter, half and three-quarter points change from the picture before
    // the LINE; a point beside it does not.
    const QPoint beside = At(35, 28);
    const std::vector<QPoint> onBand = {At(22.5, 15), At(35, 20), At(47.5, 25)};
    const QImage before = Screenshot(QStringLiteral("line-before.png"));
    ASSERT_TRUE(TypeLine(QStringLiteral("LINE")));
    Key(QStringLiteral("F9"));
    ASSERT_TRUE(ClickAndWaitFor(10.4, 9.7, QStringLiteral("Specify first point:"))) << CommandLog().toStdString();
    Key(QStringLiteral("F9"));
    MoveTo(At(60, 30));
    const auto changedNear = [&](const QImage& shot, const QPoint& p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (shot.pixel(p.x() + dx, p.y() + dy) != before.pixel(p.x() + dx, p.y() + dy))
                    return true;
        return false;
    };
    const QImage band = ScreenshotWhen(QStringLiteral("line-band.png"), [&](const QImage& shot) {
        return std::all_of(onBand.begin(), onBand.end(), [&](const QPoint& p) { return changedNear(shot, p); });
    });
    for (const QPoint& p : onBand)
        EXPECT_TRUE(changedNear(band, p)) << "no rubber band at " << p.x() << "," << p.y();
    EXPECT_FALSE(changedNear(band, beside));

    // Ortho on from the keyboard: a click above the horizontal lands on it.
    // A key goes to the program before the click that follows it, so the
    // switch is in force for the click; the echoes are looked at in the log
    // once their lines are finished.
    const QString nextPoint = QStringLiteral("Specify next point or [Undo]:");
    Key(QStringLiteral("F8"));
    ASSERT_TRUE(ClickAndWaitFor(52.3, 14.1, nextPoint)) << CommandLog().toStdString();
    Key(QStringLiteral("F8"));
    // The snap grid on: a click near (71, 29) lands on (70, 30); Undo takes
    // that segment back and a click near (33, 47) lands on (30, 50).
    Key(QStringLiteral("F9"));
    ASSERT_TRUE(ClickAndWaitFor(71.2, 28.7, nextPoint)) << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QStringLiteral("U")));
    ASSERT_TRUE(ClickAndWaitFor(33.3, 47.2, nextPoint)) << CommandLog().toStdString();
    // A bare number is a distance along the rubber band: with the cursor
    // above (30, 50) and ortho on, 12 ends the segment exactly at (30, 62),
    // past the cursor. It is typed once the band shows the cursor's place.
    Key(QStringLiteral("F8"));
    const QImage beforeBand = Screenshot(QStringLiteral("line-before-distance.png"));
    MoveTo(At(30.6, 58));
    ScreenshotWhen(QStringLiteral("line-distance-band.png"), [&](const QImage& shot) {
        const QPoint p = At(30, 55);
        return shot.pixel(p) != beforeBand.pixel(p) ||
               shot.pixel(p.x() - 1, p.y()) != beforeBand.pixel(p.x() - 1, p.y()) ||
               shot.pixel(p.x() + 1, p.y()) != beforeBand.pixel(p.x() + 1, p.y());
    });
    ASSERT_TRUE(TypeLine(QStringLiteral("12")));
    Key(QStringLiteral("F8"));
    // Esc ends the LINE and keeps its segments.
    const QString cancelled = QStringLiteral("*Cancel*");
    const qsizetype cancelledBefore = Times(cancelled);
    Key(QStringLiteral("Escape"));
    ASSERT_TRUE(WaitUntil([&] { return Times(cancelled) > cancelledBefore; })) << CommandLog().toStdString();
    Key(QStringLiteral("F9"));

    // Red texts 8 high: a TEXT whose baseline starts at (20, -25) and an
    // MTEXT whose box's top left corner is (100, -17). Capitals stand on the
    // baseline and reach the height, so both show as boxes from y = -25 to
    // -17, beginning at their points.
    for (const char* line : {"SETVAR CECOLOR 1", "TEXT", "20,-25", "8", "0", "HHHH", "MTEXT", "100,-17", "180,-40",
                             "HHHH", "", "SETVAR CECOLOR BYLAYER"})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line << CommandLog().toStdString();
    const auto textBoxes = [&](const QImage& shot) {
        QRect text, mtext;
        for (const QPoint& p : PixelsOf(shot, &IsColourOneRed))
            (p.x() < At(60, 0).x() ? text : mtext) |= QRect(p, QSize(1, 1));
        return std::pair(text, mtext);
    };
    const QImage texts = ScreenshotWhen(QStringLiteral("line-texts.png"), [&](const QImage& shot) {
        const auto [text, mtext] = textBoxes(shot);
        return text.height() > 4 * pixelsPerUnit && mtext.height() > 4 * pixelsPerUnit;
    });
    for (const auto& [box, x] : {std::pair(textBoxes(texts).first, 20.0), std::pair(textBoxes(texts).second, 100.0)}) {
        SCOPED_TRACE(x);
        // A capital's side bearing keeps it a little right of its point.
        EXPECT_NEAR(box.left(), At(x + 0.5, 0).x(), 0.75 * pixelsPerUnit);
        EXPECT_NEAR(box.bottom(), At(0, -25).y(), 0.5 * pixelsPerUnit + 1);
        EXPECT_NEAR(box.top(), At(0, -17).y(), 0.5 * pixelsPerUnit + 1);
    }

    // Running endpoint and midpoint snaps: clicks near the blue line's end,
    // near the end of the last segment and near the green line's middle
    // land on them.
    ASSERT_TRUE(TypeLine(QStringLiteral("SETVAR OSMODE 3")));
    ASSERT_TRUE(TypeLine(QStringLiteral("LINE")));
    ASSERT_TRUE(ClickAndWaitFor(160.6, 10.5, QStringLiteral("Specify first point:"))) << CommandLog().toStdString();
    ASSERT_TRUE(ClickAndWaitFor(30.5, 49.4, nextPoint)) << CommandLog().toStdString();
    ASSERT_TRUE(ClickAndWaitFor(50.4, 60.3, nextPoint)) << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QString()));
    const QString drawn = Path(QStringLiteral("work/drawn.dxf"));
    const QString undone = Path(QStringLiteral("work/undone.dxf"));
    ASSERT_TRUE(TypeLine(QStringLiteral("_SAVE ") + drawn));
    ASSERT_TRUE(TypeLine(QStringLiteral("UNDO 1")));
    ASSERT_TRUE(TypeLine(QStringLiteral("_SAVE ") + undone));
    ASSERT_TRUE(TypeExitAndWait());
    const QString log = CommandLog();
    for (const char* echo : {"<Ortho On>", "<Ortho Off>", "<Snap On>", "<Snap Off>"})
        EXPECT_TRUE(log.contains(QString::fromLatin1(echo))) << echo << log.toStdString();

    const std::vector<DrawnLine> lines = LinesSavedIn(drawn);
    ASSERT_EQ(lines.size(), 5u) << CommandLog().toStdString();
    // Ortho: the first segment ends exactly on the horizontal through (10, 10).
    EXPECT_EQ(lines[0].x1, 10);
    EXPECT_EQ(lines[0].y1, 10);
    EXPECT_NEAR(lines[0].x2, 52.3, 1.0);
    EXPECT_EQ(lines[0].y2, 10);
    // Snap after Undo: the second segment ends exactly on the grid.
    EXPECT_EQ(lines[1].x1, lines[0].x2);
    EXPECT_EQ(lines[1].y1, 10);
    EXPECT_EQ(lines[1].x2, 30);
    EXPECT_EQ(lines[1].y2, 50);
    // The typed distance, exactly 12 straight up.
    EXPECT_EQ(lines[2].x1, 30);
    EXPECT_EQ(lines[2].y1, 50);
    EXPECT_EQ(lines[2].x2, 30);
    EXPECT_EQ(lines[2].y2, 62);
    // The snapped points, exactly.
    EXPECT_EQ(lines[3].x1, 160);
    EXPECT_EQ(lines[3].y1, 10);
    EXPECT_EQ(lines[3].x2, 30);
    EXPECT_EQ(lines[3].y2, 50);
    EXPECT_EQ(lines[4].x1, 30);
    EXPECT_EQ(lines[4].y1, 50);
    EXPECT_EQ(lines[4].x2, 50);
    EXPECT_EQ(lines[4].y2, 60);
    // UNDO 1 took back the whole last LINE, both segments, and nothing else.
    const std::vector<DrawnLine> kept = LinesSavedIn(undone);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].x2, 30);
    EXPECT_EQ(kept[1].y2, 50);
    EXPECT_EQ(kept[2].y2, 62);
}

// The grey the view draws its grid's major lines in (every line at
// GRIDMAJOR 1): drawn without smoothing, exactly.
bool IsGridGrey(const QColor& c)
{
    return c.red() == 90 && c.green() == 100 && c.blue() == 110;
}

TEST_F(LineOnScreen, TheIsometricGridIsDrawnAndItsSnapAndOrthoPlacePointsOnItsAxes)
{
    if (PythonCodePrinted(QStringLiteral("import ezdxf")).isNull())
        GTEST_SKIP() << "python3 with the ezdxf module is not installed";
    ASSERT_FALSE(StartForTyping(Write(QStringLiteral("work/iso.dxf"), ReferenceDrawing())).isEmpty());
    for (const char* line :
         {"SETVAR FILEDIA 0", "SETVAR OSMODE 0", "SETVAR SNAPUNIT 10,10", "SETVAR GRIDUNIT 10,10", "SETVAR GRIDMAJOR 1",
          "SETVAR SNAPSTYL 1", "SETVAR SNAPISOPAIR 0", "SETVAR GRIDMODE 1", "_ZOOM _W 0,0 200,40"})
        ASSERT_TRUE(TypeLine(QString::fromLatin1(line))) << line << CommandLog().toStdString();
    ASSERT_TRUE(MeasureFromGreenLine(QStringLiteral("iso-green.png"), 4.0, 200));

    // The grid: lines up and at 30 and 150 degrees, none across. Its lines
    // lie 10 root 3 / 2 apart, so 20 pixels along each there is more of it.
    const QImage grid = ScreenshotWhen(QStringLiteral("iso-grid.png"),
                                       [](const QImage& shot) { return PixelsOf(shot, &IsGridGrey).size() > 1000; });
    const std::vector<QPoint> grey = PixelsOf(grid, &IsGridGrey);
    ASSERT_GT(grey.size(), 1000u) << "no grid drawn (iso-grid.png)";
    const auto greyNear = [&](const QPoint& p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (grid.valid(p.x() + dx, p.y() + dy) && IsGridGrey(grid.pixelColor(p.x() + dx, p.y() + dy)))
                    return true;
        return false;
    };
    int up = 0, rising = 0, falling = 0, longestAcross = 0;
    for (const QPoint& p : grey) {
        up += greyNear(p + QPoint(0, -20));
        rising += greyNear(p + QPoint(17, -10));
        falling += greyNear(p + QPoint(-17, -10));
        int run = 0;
        while (grid.valid(p.x() + run, p.y()) && IsGridGrey(grid.pixelColor(p.x() + run, p.y())))
            ++run;
        longestAcross = std::max(longestAcross, run);
    }
    const int count = int(grey.size());
    EXPECT_GT(up, count / 5);
    EXPECT_GT(rising, count / 5);
    EXPECT_GT(falling, count / 5);
    EXPECT_LT(longestAcross, 12) << "a grid line runs across (iso-grid.png)";

    // The first point clicked near (33.5, 21.2) with the snap on lands on
    // the grid's point (20 root 3, 20). Ortho along the left plane's axes
    // (90 and 150 degrees), then Ctrl+E to the top plane's (30 and 150):
    // a click 26 right and 13 up of it lands on the 30 degree axis, a whole
    // unit along it, 30 from the first point.
    ASSERT_TRUE(TypeLine(QStringLiteral("LINE")));
    Key(QStringLiteral("F9"));
    ASSERT_TRUE(ClickAndWaitFor(33.5, 21.2, QStringLiteral("Specify first point:"))) << CommandLog().toStdString();
    // The keys go to the program before the click that follows them.
    Key(QStringLiteral("F8"));
    Key(QStringLiteral("ctrl+e"));
    const double root3 = std::sqrt(3.0);
    ASSERT_TRUE(ClickAndWaitFor(20 * root3 + 26, 20 + 13, QStringLiteral("Specify next point or [Undo]:")))
        << CommandLog().toStdString();
    ASSERT_TRUE(TypeLine(QString()));
    Key(QStringLiteral("F8"));
    Key(QStringLiteral("F9"));
    const QString drawn = Path(QStringLiteral("work/iso-drawn.dxf"));
    ASSERT_TRUE(TypeLine(QStringLiteral("_SAVE ") + drawn));
    ASSERT_TRUE(TypeExitAndWait());

    EXPECT_TRUE(CommandLog().contains(QStringLiteral("IsometricPlane Top"))) << CommandLog().toStdString();
    const std::vector<DrawnLine> lines = LinesSavedIn(drawn);
    ASSERT_EQ(lines.size(), 1u) << CommandLog().toStdString();
    EXPECT_NEAR(lines[0].x1, 20 * root3, 1e-9);
    EXPECT_EQ(lines[0].y1, 20);
    EXPECT_NEAR(lines[0].x2, 35 * root3, 1e-9);
    EXPECT_EQ(lines[0].y2, 35);
}

} // namespace

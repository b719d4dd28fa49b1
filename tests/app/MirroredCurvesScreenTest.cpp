// End to end: circles, arcs, texts and block references whose normal points down (what
// mirroring makes in many programs) are filed with their points in their own
// plane's coordinates. The real program shows them where they lie in the
// world, an arc turning the mirrored way, under a virtual X server; and saves
// them as they were filed. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>

#include <cstdlib>
#include <vector>

namespace {

using MirroredCurvesOnScreen = ProgramOnScreen;

// A red line from the origin to (100, 0); a green circle, a cyan quarter arc
// (0 to 90 degrees), a yellow text and a reference to a block of one magenta
// line 20 long, all with the normal (0, 0, -1), filed at (50, 0), (50, 30),
// (50, -30) and (50, -60) of their plane, whose X axis runs against the
// world's: they lie at (-50, 0), (-50, 30), (-50, -30) and (-50, -60), left
// of the line, the text and the block's line running leftwards from there.
QString MirroredDrawing()
{
    const QString down = QStringLiteral("210\n0\n220\n0\n230\n-1\n");
    const QString block =
        QStringLiteral("0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n3\nB\n") +
        DxfLine(0, 0, 20, 0, 6) + QStringLiteral("0\nENDBLK\n8\n0\n0\nENDSEC\n");
    // A short white line far left keeps all of the text in the fitted view.
    return block + DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) + DxfLine(-140, -40, -139, -40) +
                                QStringLiteral("0\nCIRCLE\n8\n0\n62\n3\n10\n50\n20\n0\n30\n0\n40\n10\n") + down +
                                QStringLiteral("0\nARC\n8\n0\n62\n4\n10\n50\n20\n30\n30\n0\n40\n10\n") + down +
                                QStringLiteral("50\n0\n51\n90\n") +
                                QStringLiteral("0\nTEXT\n8\n0\n62\n2\n10\n50\n20\n-30\n30\n0\n40\n8\n1\nMIRROR\n") +
                                down + QStringLiteral("0\nINSERT\n8\n0\n2\nB\n10\n50\n20\n-60\n30\n0\n") + down);
}

TEST_F(MirroredCurvesOnScreen, CurvesATextAndABlockWithTheirNormalDownShowMirroredAndSaveAsFiled)
{
    const QString drawing = Write(QStringLiteral("work/mirrored.dxf"), MirroredDrawing());

    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved)));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("CIRCLE"), 10), QStringList{QStringLiteral("50.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("ARC"), 20), QStringList{QStringLiteral("30.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("ARC"), 10), QStringList{QStringLiteral("50.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("CIRCLE"), 230), QStringList{QStringLiteral("-1.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("INSERT"), 10), QStringList{QStringLiteral("50.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("INSERT"), 20), QStringList{QStringLiteral("-60.0")});

    ASSERT_FALSE(StartOnScreen(drawing).isEmpty());
    std::vector<QPoint> red, green, cyan, yellow, magenta;
    ScreenShows(QStringLiteral("mirrored-curves-shot.png"), [&](const QImage& shot) {
        red = InTheView(shot, PixelsOf(shot, IsColourOneRed));
        green = InTheView(shot, PixelsOf(shot, IsIndexGreen));
        cyan = InTheView(shot, PixelsOf(shot, IsIndexCyan));
        yellow = InTheView(shot, PixelsOf(shot, IsIndexYellow));
        magenta = InTheView(shot, PixelsOf(shot, IsIndexMagenta));
        return red.size() >= 50 && green.size() >= 20 && cyan.size() >= 10 && yellow.size() >= 20 &&
               magenta.size() >= 10;
    });
    ASSERT_GE(red.size(), 50u) << "no red line (screenshot mirrored-curves-shot.png)";
    ASSERT_GE(green.size(), 20u) << "no green circle (screenshot mirrored-curves-shot.png)";
    ASSERT_GE(cyan.size(), 10u) << "no cyan arc (screenshot mirrored-curves-shot.png)";
    ASSERT_GE(yellow.size(), 20u) << "no yellow text (screenshot mirrored-curves-shot.png)";
    ASSERT_GE(magenta.size(), 10u) << "no magenta block line (screenshot mirrored-curves-shot.png)";
    const QRect line = BoxOf(red), circle = BoxOf(green), arc = BoxOf(cyan), text = BoxOf(yellow),
                inBlock = BoxOf(magenta);
    // The circle lies left of the line's start, across it.
    EXPECT_LT(circle.right(), line.left());
    EXPECT_LT(circle.top(), line.top());
    EXPECT_GT(circle.bottom(), line.bottom());
    // The arc above the circle, on the left of its centre: the quarter from
    // its top to its left.
    EXPECT_LT(arc.bottom(), circle.top());
    EXPECT_LE(arc.right(), circle.center().x() + 1);
    EXPECT_GE(arc.width(), circle.width() * 2 / 5);
    // The text below the circle, running leftwards from under its centre.
    EXPECT_GT(text.top(), circle.bottom());
    EXPECT_LE(text.right(), circle.center().x() + 1);
    EXPECT_GT(text.width(), circle.width());
    // The block's line below the text, running leftwards from under the
    // circle's centre as far as the circle is wide.
    EXPECT_GT(inBlock.top(), text.bottom());
    EXPECT_LE(std::abs(inBlock.right() - circle.center().x()), 2);
    EXPECT_LE(std::abs(inBlock.width() - circle.width()), 3);
}

// A text with its normal down shows its grip where it lies (its insertion
// point, at the right end of its leftward-running glyphs), not at its point
// as filed, across the Y axis; a move to the right takes it to the right.
TEST_F(MirroredCurvesOnScreen, AMirroredTextsGripShowsWhereItLiesAndAMoveTakesItThatWay)
{
    // The red line from (0, 0) to (100, 0), the yellow text filed at (50, -30)
    // with its normal down, and a short white line far left for the fitted view.
    const QString drawing =
        Write(QStringLiteral("work/mirrored-text.dxf"),
              DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) + DxfLine(-140, -40, -139, -40) +
                           QStringLiteral("0\nTEXT\n8\n0\n62\n2\n10\n50\n20\n-30\n30\n0\n40\n8\n1\nMIRROR\n"
                                          "210\n0\n220\n0\n230\n-1\n")));
    ASSERT_FALSE(StartForTyping(drawing).isEmpty());
    const auto isGrip = [](const QColor& c) {
        return c.red() < 40 && c.green() > 60 && c.green() < 120 && c.blue() > 200;
    };
    QRect line, text, grip;
    // What lies in the view below the red line.
    const auto look = [&](const QImage& shot) {
        const std::vector<QPoint> red = InTheView(shot, PixelsOf(shot, IsColourOneRed));
        if (red.size() < 50)
            return false;
        line = BoxOf(red);
        std::vector<QPoint> yellow = InTheView(shot, PixelsOf(shot, IsIndexYellow)),
                            blue = InTheView(shot, PixelsOf(shot, isGrip));
        const auto above = [&](const QPoint& p) { return p.y() <= line.bottom(); };
        std::erase_if(yellow, above);
        std::erase_if(blue, above);
        text = yellow.size() >= 20 ? BoxOf(yellow) : QRect();
        grip = blue.size() >= 9 ? BoxOf(blue) : QRect();
        return true;
    };
    ASSERT_TRUE(TypeLine(QStringLiteral("_PSELECT -60,-30")));
    ASSERT_TRUE(TypeLine(QString()));
    ScreenShows(QStringLiteral("mirrored-text-grip-shot.png"),
                [&](const QImage& shot) { return look(shot) && !text.isEmpty() && !grip.isEmpty(); });
    ASSERT_FALSE(text.isEmpty()) << "no yellow text (screenshot mirrored-text-grip-shot.png)";
    ASSERT_FALSE(grip.isEmpty()) << "no grip (screenshot mirrored-text-grip-shot.png)";
    // One grip, on the text's baseline at its right end (the first glyph's
    // ink starts a little way in from the point), left of the line.
    const auto atRightEnd = [&] {
        return grip.center().x() >= text.right() - 2 && grip.center().x() <= text.right() + text.height() / 3;
    };
    EXPECT_LE(grip.width(), 9) << "grip " << grip.x() << "," << grip.y() << " " << grip.width();
    EXPECT_TRUE(atRightEnd()) << "grip at x " << grip.center().x() << ", the text ends at " << text.right();
    EXPECT_LT(grip.right(), line.left());
    EXPECT_GE(grip.center().y(), text.top());
    EXPECT_LE(grip.center().y(), text.bottom() + 4);

    // Ten units to the right: a tenth of the red line.
    const QRect before = text;
    const int step = line.width() / 10;
    ASSERT_TRUE(TypeLine(QStringLiteral("._GRIP_MOVE 0,0 10,0")));
    ScreenShows(QStringLiteral("mirrored-text-moved-shot.png"),
                [&](const QImage& shot) { return look(shot) && !text.isEmpty() && text.left() != before.left(); });
    EXPECT_LE(std::abs(text.left() - (before.left() + step)), 3)
        << "moved from " << before.left() << " to " << text.left();
    EXPECT_LE(std::abs(text.right() - (before.right() + step)), 3);
    ASSERT_FALSE(grip.isEmpty()) << "no grip after the move (screenshot mirrored-text-moved-shot.png)";
    EXPECT_TRUE(atRightEnd()) << "grip at x " << grip.center().x() << ", the text ends at " << text.right();
}

// An old-style polyline with its normal down is shown where it lies: its
// vertices, filed at (50, 0), (50, -30) and (20, -30) of its plane, lie left
// of the red line's start, not under the line.
TEST_F(MirroredCurvesOnScreen, AnOldStylePolylineWithItsNormalDownShowsWhereItLies)
{
    QString vertices;
    for (const auto& [x, y] : {std::pair{50, 0}, {50, -30}, {20, -30}})
        vertices += QStringLiteral("0\nVERTEX\n8\n0\n10\n%1\n20\n%2\n30\n0\n").arg(x).arg(y);
    const QString drawing =
        Write(QStringLiteral("work/old-polyline.dxf"),
              DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) + DxfLine(-140, -40, -139, -40) +
                           QStringLiteral("0\nPOLYLINE\n8\n0\n62\n3\n66\n1\n10\n0\n20\n0\n30\n0\n70\n0\n"
                                          "210\n0\n220\n0\n230\n-1\n") +
                           vertices + QStringLiteral("0\nSEQEND\n8\n0\n")));
    ASSERT_FALSE(StartOnScreen(drawing).isEmpty());
    std::vector<QPoint> red, green;
    ScreenShows(QStringLiteral("mirrored-old-polyline-shot.png"), [&](const QImage& shot) {
        red = InTheView(shot, PixelsOf(shot, IsColourOneRed));
        green = InTheView(shot, PixelsOf(shot, IsIndexGreen));
        return red.size() >= 50 && green.size() >= 20;
    });
    ASSERT_GE(red.size(), 50u) << "no red line (screenshot mirrored-old-polyline-shot.png)";
    ASSERT_GE(green.size(), 20u) << "no green polyline (screenshot mirrored-old-polyline-shot.png)";
    const QRect line = BoxOf(red), polyline = BoxOf(green);
    // From the line's start leftwards and down, half as wide as the line.
    EXPECT_LE(polyline.right(), line.left() + 1);
    EXPECT_LE(std::abs(polyline.top() - line.top()), 2);
    EXPECT_LE(std::abs(polyline.width() - line.width() * 3 / 10), 3);
}

} // namespace

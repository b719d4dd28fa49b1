// End to end: circles and arcs whose normal points down (what mirroring
// makes in many programs) are filed with their centre in their own plane's
// coordinates. The real program shows them where they lie in the world, an
// arc turning the mirrored way, under a virtual X server; and saves them as
// they were filed. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QRect>

#include <vector>

namespace {

using MirroredCurvesOnScreen = ProgramOnScreen;

bool IsColourThreeGreen(const QColor& c)
{
    return c.green() > 110 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
}

bool IsColourFourCyan(const QColor& c)
{
    return c.green() > 110 && c.blue() > 110 && c.red() < c.green() / 2;
}

QRect BoxOf(const std::vector<QPoint>& pixels)
{
    QRect box;
    for (const QPoint& p : pixels)
        box |= QRect(p, QSize(1, 1));
    return box;
}

// A red line from the origin to (100, 0); a green circle and a cyan quarter
// arc (0 to 90 degrees) with the normal (0, 0, -1), filed at (50, 0) and
// (50, 30) of their plane, whose X axis runs against the world's: they lie
// at (-50, 0) and (-50, 30), left of the line.
QString MirroredDrawing()
{
    const QString down = QStringLiteral("210\n0\n220\n0\n230\n-1\n");
    return DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) +
                        QStringLiteral("0\nCIRCLE\n8\n0\n62\n3\n10\n50\n20\n0\n30\n0\n40\n10\n") + down +
                        QStringLiteral("0\nARC\n8\n0\n62\n4\n10\n50\n20\n30\n30\n0\n40\n10\n") + down +
                        QStringLiteral("50\n0\n51\n90\n"));
}

TEST_F(MirroredCurvesOnScreen, ACircleAndAnArcWithTheirNormalDownShowMirroredAndSaveAsFiled)
{
    const QString drawing = Write(QStringLiteral("work/mirrored.dxf"), MirroredDrawing());

    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved)));
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("CIRCLE"), 10), QStringList{QStringLiteral("50.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("ARC"), 20), QStringList{QStringLiteral("30.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("ARC"), 10), QStringList{QStringLiteral("50.0")});
    EXPECT_EQ(DxfGroupsOf(saved, QStringLiteral("CIRCLE"), 230), QStringList{QStringLiteral("-1.0")});

    ASSERT_FALSE(StartOnScreen(drawing).isEmpty());
    std::vector<QPoint> red, green, cyan;
    ScreenShows(QStringLiteral("mirrored-curves-shot.png"), [&](const QImage& shot) {
        red = PixelsOf(shot, IsColourOneRed);
        green = PixelsOf(shot, IsColourThreeGreen);
        cyan = PixelsOf(shot, IsColourFourCyan);
        return red.size() >= 50 && green.size() >= 20 && cyan.size() >= 10;
    });
    ASSERT_GE(red.size(), 50u) << "no red line (screenshot mirrored-curves-shot.png)";
    ASSERT_GE(green.size(), 20u) << "no green circle (screenshot mirrored-curves-shot.png)";
    ASSERT_GE(cyan.size(), 10u) << "no cyan arc (screenshot mirrored-curves-shot.png)";
    const QRect line = BoxOf(red), circle = BoxOf(green), arc = BoxOf(cyan);
    // The circle lies left of the line's start, across it.
    EXPECT_LT(circle.right(), line.left());
    EXPECT_LT(circle.top(), line.top());
    EXPECT_GT(circle.bottom(), line.bottom());
    // The arc above the circle, on the left of its centre: the quarter from
    // its top to its left.
    EXPECT_LT(arc.bottom(), circle.top());
    EXPECT_LE(arc.right(), circle.center().x() + 1);
    EXPECT_GE(arc.width(), circle.width() * 2 / 5);
}

} // namespace

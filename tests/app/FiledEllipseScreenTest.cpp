// End to end: an ellipse whose end parameter another program files a hair
// past a whole turn (6.28318530718 for 2 pi) is a whole ellipse. The real
// program counts all of it in the drawing's extents and, under a virtual X
// server, draws all of it. Skipped where Xvfb, xdotool or import is missing.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QRect>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using FiledEllipseOnScreen = ProgramOnScreen;

// "X,Y" of a point variable in the header of a written drawing; empty when it
// has none.
std::string HeaderPoint(const QString& drawing, const QString& name)
{
    const QList<DxfTextGroup> groups = DxfFileGroups(drawing);
    for (qsizetype i = 0; i + 2 < groups.size(); ++i)
        if (groups[i] == DxfTextGroup{9, name})
            return (groups[i + 1].second + QLatin1Char(',') + groups[i + 2].second).toStdString();
    return {};
}

TEST_F(FiledEllipseOnScreen, AnEllipseEndingAHairPastAWholeTurnIsMeasuredAndDrawnWhole)
{
    // The red line from (0, 0) to (100, 0) and a green ellipse about (50, -40),
    // 80 across and 40 high.
    const QString drawing =
        Write(QStringLiteral("work/ellipse.dxf"),
              DxfDrawingOf(DxfLine(0, 0, 100, 0, 1) +
                           DxfEntry(QStringLiteral("ELLIPSE"),
                                    {"8",  "0",  "62", "3",  "10", "50", "20",  "-40", "30", "0",  "11",
                                     "40", "21", "0",  "31", "0",  "40", "0.5", "41",  "0",  "42", "6.28318530718"})));

    const QString saved = Path("work/saved.dxf");
    ASSERT_TRUE(RunTextOn(drawing, QStringLiteral("save.scr"), QStringLiteral("_SAVE %1\n_EXIT\n").arg(saved)));
    EXPECT_EQ(HeaderPoint(saved, QStringLiteral("$EXTMIN")), "0.0,-60.0");
    EXPECT_EQ(HeaderPoint(saved, QStringLiteral("$EXTMAX")), "100.0,0.0");

    ASSERT_FALSE(StartOnScreen(drawing).isEmpty());
    std::vector<QPoint> red, green;
    ScreenShows(QStringLiteral("filed-ellipse-shot.png"), [&](const QImage& shot) {
        red = PixelsOf(shot, IsColourOneRed);
        green = PixelsOf(shot, IsIndexGreen);
        return red.size() >= 50 && green.size() >= 100;
    });
    ASSERT_GE(red.size(), 50u) << "no red line (screenshot filed-ellipse-shot.png)";
    ASSERT_GE(green.size(), 100u) << "no green ellipse (screenshot filed-ellipse-shot.png)";
    const QRect line = BoxOf(red), ellipse = BoxOf(green);
    // Below the line, 8 tenths of it across and 4 tenths high.
    EXPECT_GT(ellipse.top(), line.bottom());
    EXPECT_LE(std::abs(ellipse.width() - line.width() * 8 / 10), 3);
    EXPECT_LE(std::abs(ellipse.height() - line.width() * 4 / 10), 3);
}

} // namespace

// End to end under a virtual X server: lines that reach far beyond the view
// (an end 1e20 units off, as broken or converted drawings have)
// are drawn in the direction they run, a plain line and a polyline alike,
// from where they start in the view to its edge. Skipped where Xvfb, xdotool
// or import is missing.
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using FarOffLinesOnScreen = ProgramOnScreen;

bool IsColourThreeGreen(const QColor& c)
{
    return c.green() > 110 && c.green() > 2 * c.red() && c.green() > 2 * c.blue();
}

// The pixels of `found` more than two pixels off the line through `start`
// that rises one pixel for each pixel it goes `across` (1 rightwards, -1
// leftwards).
std::vector<QPoint> OffTheDiagonal(const std::vector<QPoint>& found, const QPoint& start, int across)
{
    std::vector<QPoint> off;
    for (const QPoint& p : found)
        if (std::abs((p.x() - start.x()) * across + (p.y() - start.y())) > 2)
            off.push_back(p);
    return off;
}

TEST_F(FarOffLinesOnScreen, ALineAndAPolylineReachingFarOffRunInTheirOwnDirection)
{
    // The drawing opens at its saved view: the origin in the middle, 100 units high.
    const QString view = DxfTable(
        QStringLiteral("VPORT"),
        DxfEntry(QStringLiteral("VPORT"), {"2", "*ACTIVE", "70", "0", "12", "0", "22", "0", "40", "100", "41", "1.5"}));
    // A red line up to the right and a green polyline up to the left, both from the origin.
    const QString entities =
        QStringLiteral("0\nLINE\n8\n0\n62\n1\n10\n0\n20\n0\n30\n0\n11\n1e20\n21\n1e20\n31\n0\n") +
        QStringLiteral("0\nLWPOLYLINE\n8\n0\n62\n3\n90\n2\n70\n0\n10\n-2\n20\n2\n10\n-1e20\n20\n1e20\n");
    const QString drawing =
        Write(QStringLiteral("work/far.dxf"), QStringLiteral("0\nSECTION\n2\nTABLES\n") + view +
                                                  QStringLiteral("0\nENDSEC\n0\nSECTION\n2\nENTITIES\n") + entities +
                                                  QStringLiteral("0\nENDSEC\n0\nEOF\n"));
    ASSERT_FALSE(StartOnScreen(drawing).isEmpty());

    // Both from one picture, once both are long.
    std::vector<QPoint> red, green;
    ScreenShows(QStringLiteral("far-off-lines-shot.png"), [&](const QImage& shot) {
        red = PixelsOf(shot, IsColourOneRed);
        green = PixelsOf(shot, IsColourThreeGreen);
        return red.size() >= 150 && green.size() >= 150;
    });
    ASSERT_GE(red.size(), 150u) << "no long red line (screenshot far-off-lines-shot.png)";
    ASSERT_GE(green.size(), 150u) << "no long green polyline (screenshot far-off-lines-shot.png)";
    EXPECT_TRUE(OffTheDiagonal(red, Ends(red).first, 1).empty()) << "the line does not run up to the right";
    EXPECT_TRUE(OffTheDiagonal(green, Ends(green).second, -1).empty()) << "the polyline does not run up to the left";
}

} // namespace

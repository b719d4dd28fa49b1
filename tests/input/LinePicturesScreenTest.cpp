// Under a virtual X server, lines as the real program's view draws them: a
// hair line lies on one row of pixels in its full colour, whether the view's
// middle (where the line is put) falls on a pixel's middle or on the border
// between two rows, as it does in a view of odd and of even height; a line
// whose linetype writes a text in its gaps shows the text there.
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {

// Colour 5 or a share of it over the dark background.
bool IsBluish(const QColor& c)
{
    return c.blue() > c.red() + 40 && c.blue() > c.green() + 40;
}

// What a shot shows of the blue line: the rows holding its colour across the
// middle of its run, how many of its pixels there are not exactly colour 5,
// and the height of the view around it (the run of the view's background up
// and down its middle column).
struct LineInShot
{
    std::set<int> rows;
    int dim = 0;
    int viewHeight = 0;
};

class LinePicturesOnScreen : public ProgramOnScreenOf<ProgramHomeTest>
{
protected:
    static LineInShot Measure(const QImage& shot);
};

LineInShot LinePicturesOnScreen::Measure(const QImage& shot)
{
    LineInShot found;
    // The line is the row with the most blue (icons hold some too); its
    // neighbours within a few rows are looked at across the middle of it.
    std::map<int, std::vector<int>> rows;
    for (const QPoint& p : PixelsOf(shot, &IsBluish))
        rows[p.y()].push_back(p.x());
    const auto line = std::max_element(rows.begin(), rows.end(),
                                       [](const auto& a, const auto& b) { return a.second.size() < b.second.size(); });
    if (line == rows.end() || line->second.size() < 100)
        return found;
    const auto [left, right] = std::minmax_element(line->second.begin(), line->second.end());
    const int middle = (*left + *right) / 2;
    const int reach = (*right - *left) / 4;
    for (int y = line->first - 5; y <= line->first + 5; ++y)
        for (int x = middle - reach; x <= middle + reach; ++x)
            if (shot.valid(x, y) && IsBluish(shot.pixelColor(x, y))) {
                found.rows.insert(y);
                found.dim += shot.pixelColor(x, y) != QColor(0, 0, 255);
            }
    if (found.rows.empty())
        return found;
    const int top = *found.rows.begin(), bottom = *found.rows.rbegin();
    const QRgb background = shot.pixel(middle, top - 3);
    int up = top - 3, down = bottom + 3;
    while (up > 0 && shot.pixel(middle, up - 1) == background)
        --up;
    while (down + 1 < shot.height() && shot.pixel(middle, down + 1) == background)
        ++down;
    found.viewHeight = down - up + 1;
    return found;
}

TEST_F(LinePicturesOnScreen, ALineAlongTheViewsMiddleIsOneRowOfItsColourAtEitherHeight)
{
    const QString drawing = Write(QStringLiteral("work/blue.dxf"), DxfDrawingOf(DxfLine(0, 0, 100, 0, 5)));
    const QString window = StartForTyping(drawing);
    ASSERT_FALSE(window.isEmpty());
    // The line along the view's middle row, wherever that falls.
    ASSERT_TRUE(TypeLine(QStringLiteral("_ZOOM _E")));
    MoveTo(Origin(window) + QPoint(5, 5));

    LineInShot first;
    ScreenshotWhen(QStringLiteral("hair-line-first.png"), [&](const QImage& shot) {
        first = Measure(shot);
        return first.viewHeight > 0;
    });
    ASSERT_GT(first.viewHeight, 0) << "no blue line in the view (hair-line-first.png)";

    // A window a pixel higher makes a view of the other parity (the pixel
    // may go to the view or, on some layouts, elsewhere first).
    LineInShot second;
    const auto sameParity = [&] { return second.viewHeight == 0 || second.viewHeight % 2 == first.viewHeight % 2; };
    for (int taller = 1; taller <= 3 && sameParity(); ++taller) {
        MainWindow(1200, 900 + taller);
        MoveTo(Origin(window) + QPoint(5, 5));
        ScreenshotWhen(QStringLiteral("hair-line-second.png"), [&](const QImage& shot) {
            second = Measure(shot);
            return second.viewHeight > 0 && second.viewHeight != first.viewHeight;
        });
    }
    ASSERT_FALSE(sameParity()) << "the view stayed " << first.viewHeight << " high (hair-line-second.png)";

    for (const LineInShot& shot : {first, second}) {
        EXPECT_EQ(shot.rows.size(), 1u) << "in a view " << shot.viewHeight << " high";
        EXPECT_EQ(shot.dim, 0) << "pixels not of colour 5 in a view " << shot.viewHeight << " high";
    }
}

// A red line from (5, 15) to (93, 15) whose linetype has a dash of 0.5, a
// gap of 0.2 at whose end "GAS" starts 0.1 back and 0.05 below the line,
// 0.1 high, and a gap of 0.25, at LTSCALE 20; and a green line from (0, 60)
// to (100, 60) that shows the scale.
QString GasLineDrawing()
{
    return QStringLiteral(
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$LTSCALE\n40\n20\n0\nENDSEC\n"
        "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nSTYLE\n70\n1\n"
        "0\nSTYLE\n5\n8A\n2\nLTTEXT\n70\n0\n40\n0\n41\n1\n50\n0\n71\n0\n42\n2.5\n3\nDejaVuSans.ttf\n"
        "0\nENDTAB\n0\nTABLE\n2\nLTYPE\n70\n1\n"
        "0\nLTYPE\n5\n8B\n2\nGASLINE\n70\n0\n3\nGas line\n72\n65\n73\n3\n40\n0.95\n49\n0.5\n74\n0\n"
        "49\n-0.2\n74\n2\n75\n0\n340\n8A\n46\n0.1\n50\n0\n44\n-0.1\n45\n-0.05\n9\nGAS\n49\n-0.25\n74\n0\n"
        "0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n6\nGASLINE\n62\n1\n10\n5\n20\n15\n30\n0\n11\n93\n21\n15\n31\n0\n"
        "0\nLINE\n8\n0\n62\n3\n10\n0\n20\n60\n30\n0\n11\n100\n21\n60\n31\n0\n"
        "0\nENDSEC\n0\nEOF\n");
}

TEST_F(LinePicturesOnScreen, ALinetypesTextIsWrittenInItsGapsBetweenTheDashes)
{
    const QString window = StartForTyping(Write(QStringLiteral("work/gas.dxf"), GasLineDrawing()));
    ASSERT_FALSE(window.isEmpty());
    ASSERT_TRUE(TypeLine(QStringLiteral("_ZOOM _W 0,0 200,40")));
    MoveTo(Origin(window) + QPoint(5, 5));
    const std::vector<QPoint> green = PixelsWhen(QStringLiteral("gas-green.png"), &IsIndexGreen,
                                                 [](const std::vector<QPoint>& found) { return found.size() > 300; });
    ASSERT_GT(green.size(), 300u) << "the green line is not on the screen";
    const auto [left, right] = Ends(green);
    const double pixelsPerUnit = (right.x() - left.x()) / 100.0;
    ASSERT_GT(pixelsPerUnit, 4.0);
    const double originX = left.x(), lineY = left.y() + 45 * pixelsPerUnit;

    // A repeat is 19 units: a dash of 10, then 9 of gap with "GAS", 2 high,
    // from 2 units into the gap. Red off the line's row is text: there is
    // some in each of the four gaps that end in a text, none by the dashes.
    const std::vector<QPoint> red = Pixels(QStringLiteral("gas-line.png"), &IsColourOneRed);
    std::vector<int> inGaps(4, 0);
    int besideDashes = 0;
    for (const QPoint& p : red) {
        if (std::abs(p.y() - lineY) <= 2 || std::abs(p.y() - lineY) > 3 * pixelsPerUnit)
            continue;
        const double along = (p.x() - originX) / pixelsPerUnit - 5;
        const int repeat = int(std::floor(along / 19));
        const double into = along - 19 * repeat;
        if (into > 1 && into < 9)
            ++besideDashes;
        else if (repeat >= 0 && repeat < 4 && into > 11 && into < 18.5)
            ++inGaps[std::size_t(repeat)];
    }
    for (std::size_t i = 0; i < inGaps.size(); ++i)
        EXPECT_GT(inGaps[i], 20) << "no text in gap " << i << " (gas-line.png)";
    EXPECT_EQ(besideDashes, 0) << "gas-line.png";
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace

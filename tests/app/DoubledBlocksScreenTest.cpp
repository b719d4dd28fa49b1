// End-to-end under Xvfb: a drawing whose blocks each hold two references of
// the next, thirty levels deep (a billion red lines from a few dozen
// entities, as deep as drawing follows), in the real program. At its extents the copies too small
// to see show as a red band across the view; zoomed to the gap between its
// halves, the two lines beside the gap are drawn and nothing between them,
// and the program goes on answering (skipped where Xvfb, xdotool or import
// is missing).
#include "tests/support/DoubledBlockChainDxf.h"
#include "tests/support/IndexColourPixels.h"
#include "tests/support/ProgramOnScreen.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <set>

namespace {

class DoubledBlocksOnScreen : public ProgramOnScreen
{
protected:
    QImage ShotWhen(const QString& name, const std::function<bool(const QImage&)>& shown)
    {
        return ScreenshotWhen(QStringLiteral("doubled-%1.png").arg(name), shown);
    }
};

TEST_F(DoubledBlocksOnScreen, TheCopiesShowAtTheExtentsAndTheLinesBesideTheGapUpClose)
{
    constexpr int kDepth = 30;
    ASSERT_FALSE(StartForTyping(Write("work/doubled.dxf", DoubledBlockChainDxf(kDepth))).isEmpty());
    ASSERT_TRUE(TypeLine("_ZOOM _E"));
    const QImage whole = ShotWhen(QStringLiteral("extents"), [](const QImage& image) {
        return BoxOf(PixelsOf(image, &IsColourOneRed)).width() > 300;
    });
    const QRect band = BoxOf(PixelsOf(whole, &IsColourOneRed));
    EXPECT_GT(band.width(), 300);
    EXPECT_LT(band.height(), band.width() / 10);

    // The gap runs from 2^30 - 1 to 2^30; the view from a unit and a half
    // before it to a unit and a half after.
    const QString before = QString::number(std::ldexp(1.0, kDepth) - 3, 'f', 0);
    const QString after = QString::number(std::ldexp(1.0, kDepth) + 1, 'f', 0);
    ASSERT_TRUE(TypeLine(QStringLiteral("_ZOOM _W %1.5,-1 %2.5,2").arg(before, after)));
    const QImage gap = ShotWhen(QStringLiteral("gap"), [](const QImage& image) {
        return BoxOf(PixelsOf(image, &IsColourOneRed)).height() > 100;
    });
    const std::vector<QPoint> red = PixelsOf(gap, &IsColourOneRed);
    ASSERT_GT(BoxOf(red).height(), 100);
    // The columns the lines take, in runs: each line a unit wide, a unit
    // from the next (the view shows parts of those further out too). The two
    // whole ones lie either side of the gap, as far apart as they are wide.
    std::set<int> columns;
    for (const QPoint& p : red)
        columns.insert(p.x());
    struct Run
    {
        int first, last;
    };
    std::vector<Run> runs;
    for (const int x : columns) {
        if (runs.empty() || x > runs.back().last + 2)
            runs.push_back({x, x});
        else
            runs.back().last = x;
    }
    ASSERT_GE(runs.size(), 2u);
    const auto widest = std::max_element(
        runs.begin(), runs.end() - 1, [](const Run& a, const Run& b) { return a.last - a.first < b.last - b.first; });
    const int width = widest->last - widest->first, apart = std::next(widest)->first - widest->last;
    EXPECT_GT(width, 100);
    EXPECT_NEAR(apart, width, width / 5);
    EXPECT_NEAR(std::next(widest)->last - std::next(widest)->first, width, width / 5);
    ASSERT_TRUE(TypeExitAndWait());
}

} // namespace

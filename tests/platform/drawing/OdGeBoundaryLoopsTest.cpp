// The loops around a picked point: the smallest face of the pieces that
// encloses it, with the islands inside it by the island mode.
#include "platform/drawing/OdGeBoundaryLoops2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using BoundaryLoops::Islands;

OdGeCurveSeg2d Line(double x0, double y0, double x1, double y1)
{
    return OdGeCurveSeg2d::Line(OdGePoint2d(x0, y0), OdGePoint2d(x1, y1));
}

OdGeCurveSeg2d Circle(double x, double y, double r)
{
    return OdGeCurveSeg2d::Circle(OdGePoint2d(x, y), r);
}

// A square of four separate lines from (0,0) to (100,100), each line one source.
std::vector<OdGeCurveSeg2d> Square()
{
    return {Line(0, 0, 100, 0), Line(100, 0, 100, 100), Line(100, 100, 0, 100), Line(0, 100, 0, 0)};
}

// Gives piece i the source number i, so that each piece counts as an entity of its own.
std::vector<std::size_t> Numbered(std::size_t count)
{
    std::vector<std::size_t> numbers(count);
    for (std::size_t i = 0; i < count; ++i)
        numbers[i] = i;
    return numbers;
}

// Each case names the pieces, the picked point and the island mode, and what should come out:
// whether a face is found, its area, and the number and total area of its islands. Areas stand in
// for shapes, as each can be worked out by hand.
TEST(BoundaryLoops, FindsTheSmallestFaceAroundThePointWithItsIslands)
{
    struct Case
    {
        const char* name;
        std::vector<OdGeCurveSeg2d> pieces;
        OdGePoint2d seed;
        Islands islands;
        bool found;
        double outerArea; // exact for lines; to a part in 10^6 with circles
        std::size_t islandCount;
        double islandArea; // their total, by its size
    };
    const double pi = std::numbers::pi;
    std::vector<OdGeCurveSeg2d> withCircle = Square();
    withCircle.push_back(Circle(50, 50, 20));
    // The smaller circle lies inside the larger one. Nested mode returns both, 900 pi + 100 pi =
    // 1000 pi, while Outermost keeps the larger alone, 900 pi.
    std::vector<OdGeCurveSeg2d> nested = Square();
    nested.push_back(Circle(50, 50, 30));
    nested.push_back(Circle(50, 50, 10));
    // The line at y = 40 cuts the square into 100 x 40 = 4000 below and 100 x 60 = 6000 above. Its
    // ends stick out 10 on either side and bound nothing.
    std::vector<OdGeCurveSeg2d> crossed = Square();
    // A line across the square, past both sides, and one stub inside.
    crossed.push_back(Line(-10, 40, 110, 40));
    // The stub lies in the upper part with both ends free, so it encloses nothing: that face keeps
    // its area of 6000 and has no island.
    crossed.push_back(Line(50, 70, 50, 90));
    // The circle cuts off four equal corners, each (10000 - 2500 pi) / 4 = 2500 - 625 pi, about
    // 536.5. Finding one needs the sides split at the points where the circle merely touches them.
    std::vector<OdGeCurveSeg2d> inscribed = Square();
    inscribed.push_back(Circle(50, 50, 50)); // touching each side at its middle
    // The arc starts at (0,-10) and sweeps half a turn through (10,0) to (0,10), where the line
    // closes it. Half of a disc of radius 10 is 50 pi.
    const std::vector<OdGeCurveSeg2d> half{OdGeCurveSeg2d::Arc(OdGePoint2d(0, 0), 10, -pi / 2, pi),
                                           Line(0, 10, 0, -10)};
    const Case cases[] = {
        {"half a disc", half, {5, 0}, Islands::Nested, true, pi * 50, 0, 0},
        {"corner by a touching circle", inscribed, {2, 2}, Islands::Nested, true, 2500 - 625 * pi, 0, 0},
        {"inside the touching circle", inscribed, {50, 50}, Islands::Nested, true, 2500 * pi, 0, 0},
        {"square", Square(), {10, 10}, Islands::Nested, true, 10000, 0, 0},
        {"square and island", withCircle, {10, 10}, Islands::Nested, true, 10000, 1, pi * 400},
        {"inside the island", withCircle, {50, 50}, Islands::Nested, true, pi * 400, 0, 0},
        {"islands ignored", withCircle, {10, 10}, Islands::Ignored, true, 10000, 0, 0},
        {"nested islands", nested, {5, 5}, Islands::Nested, true, 10000, 2, pi * 1000},
        {"outermost island", nested, {5, 5}, Islands::Outermost, true, 10000, 1, pi * 900},
        {"split by a crossing line", crossed, {10, 60}, Islands::Nested, true, 6000, 0, 0},
        {"below the crossing line", crossed, {10, 10}, Islands::Nested, true, 4000, 0, 0},
        {"open outline",
         {Line(0, 0, 100, 0), Line(100, 0, 100, 100), Line(100, 100, 0, 100)},
         {10, 10},
         Islands::Nested,
         false,
         0,
         0,
         0},
        {"outside everything", Square(), {200, 10}, Islands::Nested, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BoundaryLoops::Region region =
            BoundaryLoops::FindAround(c.pieces, Numbered(c.pieces.size()), c.seed, c.islands);
        // An ASSERT, since the checks below make no sense on a region that was not found.
        ASSERT_EQ(region.found, c.found);
        if (!c.found)
            continue;
        // The tolerance grows with the area: 0.01 for the whole square of 10000.
        EXPECT_NEAR(region.outer.area, c.outerArea, c.outerArea * 1e-6);
        EXPECT_TRUE(BoundaryLoops::Contains(region.outer, c.seed));
        ASSERT_EQ(region.islands.size(), c.islandCount);
        double islandArea = 0;
        // Sums the sizes, so that the sign of an island's area cannot cancel part of the total.
        for (const BoundaryLoops::Loop& island : region.islands)
            islandArea += std::fabs(island.area);
        // The added 1e-9 keeps the tolerance above zero for the cases without islands.
        EXPECT_NEAR(islandArea, c.islandArea, c.islandArea * 1e-6 + 1e-9);
    }
}

TEST(BoundaryLoops, KeepsWhichEntitiesTheLoopRunsAlong)
{
    std::vector<OdGeCurveSeg2d> pieces = Square();
    pieces.push_back(Line(500, 500, 600, 600)); // far away, no part of it
    // The numbers need not start at 0. Sources 7 to 10 are the four sides and must all be listed;
    // 11 is the distant line and must not be.
    const BoundaryLoops::Region region =
        BoundaryLoops::FindAround(pieces, {7, 8, 9, 10, 11}, OdGePoint2d(50, 50), Islands::Nested);
    ASSERT_TRUE(region.found);
    EXPECT_EQ(region.outer.sources, (std::vector<std::size_t>{7, 8, 9, 10}));
    EXPECT_EQ(region.outer.vertices.size(), 4u);
}

TEST(BoundaryLoops, AClosedCurveIsOneLoopAndAnOpenOneNone)
{
    BoundaryLoops::Loop loop;
    // The 3 is the source number, which the loop hands back as its only source.
    ASSERT_TRUE(BoundaryLoops::LoopOfCurve({Circle(0, 0, 10)}, 3, loop));
    EXPECT_NEAR(loop.area, std::numbers::pi * 100, 1e-9);
    EXPECT_EQ(loop.sources, std::vector<std::size_t>{3});
    // These two lines share the corner (10,0), but nothing leads from (10,10) back to (0,0), so
    // they make no loop.
    EXPECT_FALSE(BoundaryLoops::LoopOfCurve({Line(0, 0, 10, 0), Line(10, 0, 10, 10)}, 0, loop));
}

} // namespace

// Circles and polyline arcs made from points and tangent objects, against
// figures worked out by hand.
#include "platform/drawing/OdGeCircleConstruction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

namespace C = OdGeCircleConstruction;

TEST(CircleConstruction, ThroughThreePointsIsExactAndRefusesALine)
{
    const auto circle = C::throughThreePoints({300, 0}, {340, 0}, {320, 20});
    ASSERT_TRUE(circle);
    EXPECT_EQ(circle->center.x, 320.0);
    EXPECT_EQ(circle->center.y, 0.0);
    EXPECT_EQ(circle->radius, 20.0);
    const auto skew = C::throughThreePoints({0, 100}, {50, 150}, {100, 100});
    ASSERT_TRUE(skew);
    EXPECT_EQ(skew->center.x, 50.0);
    EXPECT_EQ(skew->center.y, 100.0);
    EXPECT_EQ(skew->radius, 50.0);
    EXPECT_FALSE(C::throughThreePoints({0, 0}, {1, 1}, {2, 2}));
}

// Two lines at right angles, a circle of radius 5 in each quarter; a line and
// a circle; two circles, touching outside.
TEST(CircleConstruction, TangentTangentRadiusPicksTheCircleNearTheTwoPicks)
{
    const C::TangentObject xAxis{true, {0, 0}, {10, 0}, 0};
    const C::TangentObject yAxis{true, {0, 0}, {0, 10}, 0};
    EXPECT_EQ(C::tangentTangentRadius(xAxis, yAxis, 5).size(), 4u);
    const auto nearPicks = C::nearestTangentCircle(xAxis, {4, 0}, yAxis, {0, -6}, 5);
    ASSERT_TRUE(nearPicks);
    EXPECT_EQ(nearPicks->center.x, 5.0);
    EXPECT_EQ(nearPicks->center.y, -5.0);

    const C::TangentObject circle{false, {0, 0}, {}, 10};
    const C::TangentObject line{true, {-50, 20}, {50, 20}, 0};
    // Between the circle and the line y = 20: the centre lies 15 from the
    // origin and on y = 15, so at x = 0.
    const auto between = C::nearestTangentCircle(circle, {0, 10}, line, {0, 20}, 5);
    ASSERT_TRUE(between);
    EXPECT_NEAR(between->center.x, 0.0, 1e-12);
    EXPECT_NEAR(between->center.y, 15.0, 1e-12);

    const C::TangentObject left{false, {0, 0}, {}, 3};
    const C::TangentObject right{false, {10, 0}, {}, 3};
    // A circle of 5 outside both: 8 from each centre, at (5, +-sqrt(39)).
    const auto above = C::nearestTangentCircle(left, {1, 3}, right, {9, 3}, 5);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->center.x, 5.0, 1e-12);
    EXPECT_NEAR(above->center.y, std::sqrt(39.0), 1e-12);
    EXPECT_FALSE(C::nearestTangentCircle(left, {1, 3}, right, {9, 3}, 0.5));
}

TEST(CircleConstruction, BulgesOfPolylineArcs)
{
    // A half turn leaving (100,200) eastwards up to (100,300): counter-clockwise.
    EXPECT_DOUBLE_EQ(C::bulgeFromTangent({100, 200}, {1, 0}, {100, 300}), 1.0);
    EXPECT_DOUBLE_EQ(C::bulgeFromTangent({100, 200}, {1, 0}, {100, 100}), -1.0);
    // A quarter turn through the point on the arc.
    const double r = std::sqrt(0.5);
    EXPECT_NEAR(C::bulgeThroughPoint({1, 0}, {r, r}, {0, 1}), std::tan(std::numbers::pi / 8), 1e-15);
    EXPECT_NEAR(C::bulgeThroughPoint({0, 1}, {r, r}, {1, 0}), -std::tan(std::numbers::pi / 8), 1e-15);
    EXPECT_EQ(C::bulgeThroughPoint({0, 0}, {1, 0}, {2, 0}), 0.0);
    OdGePoint2d end;
    EXPECT_NEAR(C::bulgeFromCenter({10, 0}, {0, 0}, {0, 5}, end), std::tan(std::numbers::pi / 8), 1e-15);
    EXPECT_NEAR(end.x, 0.0, 1e-15);
    EXPECT_NEAR(end.y, 10.0, 1e-15);
    EXPECT_NEAR(*C::bulgeFromRadius({0, 0}, {2, 0}, 1), 1.0, 1e-15);
    EXPECT_FALSE(C::bulgeFromRadius({0, 0}, {3, 0}, 1));
    // A half turn up ends running westwards.
    const OdGeVector2d after = C::endTangentOfBulge({100, 200}, {100, 300}, 1.0);
    EXPECT_NEAR(after.x, -100.0, 1e-12);
    EXPECT_NEAR(after.y, 0.0, 1e-12);
}

} // namespace

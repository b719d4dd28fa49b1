// An ellipse's points by angle and by parameter, and the parameter ranges a
// drawing files, against figures worked out by hand.
#include "platform/drawing/OdGeEllipseAngles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

namespace E = OdGeEllipseAngles;

// The point of parameter u, (cos u, ratio sin u), is seen at the angle:
// both ways agree, in every quadrant and on the axes.
TEST(EllipseAngles, AnglesAndParametersNameTheSamePoints)
{
    const struct
    {
        double ratio, angle, param;
    } cases[] = {
        {0.5, 0.0, 0.0},
        {0.5, std::numbers::pi / 2, std::numbers::pi / 2},
        {0.5, std::numbers::pi, std::numbers::pi},
        {0.5, -std::numbers::pi / 2, -std::numbers::pi / 2},
        {0.5, std::numbers::pi / 4, std::atan(2.0)},
        {0.5, -3 * std::numbers::pi / 4, std::atan(2.0) - std::numbers::pi},
        {0.25, std::atan(0.25), std::numbers::pi / 4},
        {1.0, 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "ratio " << c.ratio << ", angle " << c.angle);
        EXPECT_NEAR(E::paramAtAngle(c.ratio, c.angle), c.param, 1e-12);
        EXPECT_NEAR(E::angleAtParam(c.ratio, c.param), c.angle, 1e-12);
    }
}

TEST(EllipseAngles, FiledRangesStartInTheFirstTurnWithTheEndPastTheStart)
{
    const struct
    {
        double start, end, filedStart, filedEnd;
    } cases[] = {
        {0.0, std::numbers::pi / 2, 0.0, std::numbers::pi / 2},
        {-std::numbers::pi / 2, 0.0, 1.5 * std::numbers::pi, 2 * std::numbers::pi}, // the end wraps past the start
        {std::numbers::pi / 2, 3 * std::numbers::pi, std::numbers::pi / 2,
         std::numbers::pi},                                                           // more than a turn folds back
        {std::numbers::pi, std::numbers::pi, std::numbers::pi, 3 * std::numbers::pi}, // equal ends: the whole ellipse
        {2 * std::numbers::pi, -4 * std::numbers::pi, 0.0, 2 * std::numbers::pi},     // whole turns are none
        {std::nextafter(2 * std::numbers::pi, 0.0), 1.0, std::nextafter(2 * std::numbers::pi, 0.0),
         2 * std::numbers::pi + 1.0},
        {-1e-20, 1.0, 0.0, 1.0}, // a hair under zero rounds to a whole turn: zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        const auto [start, end] = E::filedRange(c.start, c.end);
        EXPECT_NEAR(start, c.filedStart, 1e-12);
        EXPECT_NEAR(end, c.filedEnd, 1e-12);
        EXPECT_GE(start, 0.0);
        EXPECT_LT(start, 2 * std::numbers::pi);
        EXPECT_GT(end, start);
        EXPECT_LE(end - start, 2 * std::numbers::pi + 1e-12);
    }
}

} // namespace

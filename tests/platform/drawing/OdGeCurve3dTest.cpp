/*
 * Checks intersections and distances of lines, segments, arcs and planes in space against figures
 * that can be worked out by hand. Bounded and unbounded curves are set side by side, because a
 * meeting point or nearest point of the full line or circle counts for a segment or arc only where
 * it lies on that piece.
 */
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeCurve3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(GeCurveTest, LinearIntersectionRefusesParallelSkewAndMissedSegments)
{
    OdGePoint3d at;
    const OdGeLineSeg3d horizontal(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
    EXPECT_TRUE(horizontal.intersectWith(OdGeLineSeg3d(OdGePoint3d(5, -5, 0), OdGePoint3d(5, 5, 0)), at));
    EXPECT_TRUE(at.isEqualTo(OdGePoint3d(5, 0, 0)));

    struct Case
    {
        const char* what;
        OdGeLineSeg3d other;
    };
    // Each row fails for one reason. In the last two the full lines do meet, at (12,0,0) and
    // (5,0,0), but the first point is off the horizontal segment and the second off the other one.
    const Case misses[] = {
        {"parallel", OdGeLineSeg3d(OdGePoint3d(0, 1, 0), OdGePoint3d(10, 1, 0))},
        {"skew", OdGeLineSeg3d(OdGePoint3d(5, -5, 1), OdGePoint3d(5, 5, 1))},
        {"lines meet beyond the segment", OdGeLineSeg3d(OdGePoint3d(12, -5, 0), OdGePoint3d(12, 5, 0))},
        {"ends short of the other", OdGeLineSeg3d(OdGePoint3d(5, 1, 0), OdGePoint3d(5, 5, 0))},
    };
    for (const Case& c : misses)
        EXPECT_FALSE(horizontal.intersectWith(c.other, at)) << c.what;

    // Unbounded lines meet where the segments would not.
    EXPECT_TRUE(OdGeLine3d(OdGePoint3d(0, 0, 0), OdGeVector3d::kXAxis)
                    .intersectWith(OdGeLine3d(OdGePoint3d(12, 3, 0), OdGeVector3d::kYAxis), at));
    EXPECT_TRUE(at.isEqualTo(OdGePoint3d(12, 0, 0)));
}

TEST(GeCurveTest, DistancesToSegmentsArcsAndPlanes)
{
    const OdGeLineSeg3d seg(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 0, 0));
    EXPECT_DOUBLE_EQ(seg.distanceTo(OdGePoint3d(5, 3, 0)), 3.0);
    // The end (10,0,0) is 3 away in x and 4 in y, so 5 in all; the unbounded line would give 4.
    EXPECT_DOUBLE_EQ(seg.distanceTo(OdGePoint3d(13, 4, 0)), 5.0); // nearest is the end point

    // Quarter arc from 0 to 90 degrees, radius 2, about the origin.
    const OdGeCircArc3d arc(OdGePoint3d::kOrigin, OdGeVector3d::kZAxis, OdGeVector3d::kXAxis, 2.0, 0.0, kPi / 2);
    EXPECT_NEAR(arc.distanceTo(OdGePoint3d(3, 3, 0)), std::sqrt(18.0) - 2.0, 1e-12);
    // The point lies at 180 degrees, outside the sweep. The end (0,2) is sqrt(9 + 4) away, nearer
    // than the start (2,0) at 5.
    EXPECT_NEAR(arc.distanceTo(OdGePoint3d(-3, 0, 0)), std::sqrt(13.0), 1e-12); // off the arc: end point (0, 2)
    EXPECT_TRUE(arc.endPoint().isEqualTo(OdGePoint3d(0, 2, 0)));

    // The normal has length 2 on purpose: the distance must be -2 - 1 = -3, and a normal not
    // brought to unit length would give -6.
    const OdGePlane plane(OdGePoint3d(0, 0, 1), OdGeVector3d(0, 0, 2));
    EXPECT_DOUBLE_EQ(plane.signedDistanceTo(OdGePoint3d(4, 4, -2)), -3.0);
    OdGePoint3d hit;
    EXPECT_TRUE(plane.intersectWith(OdGeLine3d(OdGePoint3d(1, 1, 5), OdGeVector3d(0, 0, -1)), hit));
    EXPECT_TRUE(hit.isEqualTo(OdGePoint3d(1, 1, 1)));
    // The segment stops at z = 3, short of the plane at z = 1, though its line would reach it.
    EXPECT_FALSE(plane.intersectWith(OdGeLineSeg3d(OdGePoint3d(1, 1, 5), OdGePoint3d(1, 1, 3)), hit));
    EXPECT_FALSE(plane.intersectWith(OdGeLine3d(OdGePoint3d(0, 0, 5), OdGeVector3d::kXAxis), hit));
    // A zero vector gives no direction for a normal, so the constructor throws.
    EXPECT_THROW(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d()), OdError);
}

} // namespace

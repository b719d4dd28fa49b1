// Splines and ellipses answered on the curves themselves, and nearest points
// as a turned view sees them.
#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kHalfTurn = std::numbers::pi;

// A quarter circle of radius 10 about the origin, from (10,0) to (0,10), as
// a rational quadratic spline.
OdDbSplinePtr QuarterCircle()
{
    OdDbSplinePtr spline = OdDbSpline::createObject();
    spline->setNurbsData(2, {0, 0, 0, 1, 1, 1}, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, {1, std::sqrt(0.5), 1});
    return spline;
}

TEST(SmoothCurveGeometry, ARationalSplineIsTheExactCircleItDescribes)
{
    OdDbSplinePtr quarter = QuarterCircle();
    for (double t = 0; t <= 1.0; t += 0.0625) {
        OdGePoint3d p;
        ASSERT_EQ(quarter->getPointAtParam(t, p), eOk);
        EXPECT_NEAR(p.distanceTo(OdGePoint3d(0, 0, 0)), 10.0, 1e-12) << t;
    }
    double value = 0;
    ASSERT_EQ(quarter->getDistAtParam(1.0, value), eOk);
    EXPECT_NEAR(value, 5 * kHalfTurn, 1e-9);
    ASSERT_EQ(quarter->getArea(value), eOk);
    EXPECT_NEAR(value, 25 * kHalfTurn - 50, 1e-9); // the quarter disc less the triangle under the chord
    OdGePoint3dArray middle;
    ASSERT_EQ(quarter->getOsnapPoints(OdDb::kOsModeMid, 0, {}, {}, OdGeMatrix3d::kIdentity, middle), eOk);
    ASSERT_EQ(middle.size(), 1u);
    EXPECT_TRUE(middle[0].isEqualTo({10 * std::sqrt(0.5), 10 * std::sqrt(0.5), 0}, OdGeTol(1e-9)));
    // A line through the centre crosses the arc on the circle, not on a chord.
    OdGePoint3dArray crossing;
    OdDbLinePtr diagonal = OdDbLine::createObject();
    diagonal->setStartPoint({0, 0, 0});
    diagonal->setEndPoint({3, 20, 0});
    ASSERT_EQ(diagonal->intersectWith(quarter.get(), OdDb::kOnBothOperands, crossing), eOk);
    ASSERT_EQ(crossing.size(), 1u);
    EXPECT_NEAR(crossing[0].distanceTo(OdGePoint3d(0, 0, 0)), 10.0, 1e-9);
    // A spline with too few knots makes no curve and answers nothing.
    OdDbSplinePtr broken = OdDbSpline::createObject();
    broken->setNurbsData(3, {0, 1}, {{0, 0, 0}, {1, 1, 0}});
    OdGePoint3d p;
    EXPECT_EQ(broken->getPointAtParam(0, p), eInvalidInput);
}

TEST(SmoothCurveGeometry, AnEllipseArcsEndsQuadrantsAndTangents)
{
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->set({0, 0, 0}, {0, 0, 1}, {4, 0, 0}, 0.5, 0, kHalfTurn); // the upper half
    OdGePoint3dArray points;
    ellipse->getOsnapPoints(OdDb::kOsModeEnd, 0, {}, {}, OdGeMatrix3d::kIdentity, points);
    EXPECT_EQ(points.size(), 2u);
    points.clear();
    ellipse->getOsnapPoints(OdDb::kOsModeQuad, 0, {}, {}, OdGeMatrix3d::kIdentity, points);
    EXPECT_EQ(points.size(), 3u); // (4,0), (0,2), (-4,0): the lower quadrant is not on the arc
    points.clear();
    // From (0,4): sin t = 2 / 4 on 4 cos t, 2 sin t.
    ellipse->getOsnapPoints(OdDb::kOsModeTan, 0, {}, {0, 4, 0}, OdGeMatrix3d::kIdentity, points);
    ASSERT_EQ(points.size(), 2u);
    for (const OdGePoint3d& p : points) {
        EXPECT_NEAR(std::fabs(p.x), 4 * std::cos(kHalfTurn / 6), 1e-9);
        EXPECT_NEAR(p.y, 1.0, 1e-9);
    }
}

// Seen from the front (eye X along world X, eye Y along world Z), the
// nearest point to a pick is the one that shows nearest, not the one
// nearest in space: on the diagonal through (10,10,10) seen near (4,3) it is
// (3.5,3.5,3.5), where in space it would be a third of the way less.
TEST(SmoothCurveGeometry, TheNearestPointIsTheNearestAsTheViewSeesIt)
{
    const OdGeMatrix3d front = OdGeMatrix3d::rotation(-kHalfTurn / 2, OdGeVector3d(1, 0, 0));
    OdDbLinePtr line = OdDbLine::createObject();
    line->setEndPoint({10, 10, 10});
    OdDbSplinePtr straight = OdDbSpline::createObject();
    straight->setNurbsData(1, {0, 0, 1, 1}, {{0, 0, 0}, {10, 10, 10}});
    OdDbRayPtr ray = OdDbRay::createObject();
    ray->setUnitDir({1, 1, 1});
    for (const OdDbEntity* entity :
         {static_cast<const OdDbEntity*>(line.get()), static_cast<const OdDbEntity*>(straight.get()),
          static_cast<const OdDbEntity*>(ray.get())}) {
        OdGePoint3dArray points;
        ASSERT_EQ(entity->getOsnapPoints(OdDb::kOsModeNear, 0, {4, 0, 3}, {}, front, points), eOk);
        ASSERT_EQ(points.size(), 1u) << entity->isA()->name().toQString().toStdString();
        EXPECT_TRUE(points[0].isEqualTo({3.5, 3.5, 3.5}, OdGeTol(1e-9)))
            << entity->isA()->name().toQString().toStdString() << ": " << points[0].x << "," << points[0].y << ","
            << points[0].z;
    }
}

// Feet and tangent points that lie closer together than the curve's sample
// step (the flat ellipse 10 cos t, sin t is sampled every 2 pi / 64 = 0.098):
// near its sharp end a point has perpendicular feet at t = -0.0422, -0.0051
// and 0.0473 (and one at the far end), and a point just past the tip touches
// it at t = +-acos(10 / 10.01) = +-0.0447, between the same two samples.
TEST(SmoothCurveGeometry, RootsCloserThanOneSampleStepAreAllFound)
{
    struct Case
    {
        const char* what;
        OdDb::OsnapMode mode;
        OdGePoint3d last;
        double startParam;
        std::size_t count;
    };
    const Case cases[] = {
        {"perpendicular", OdDb::kOsModePerp, {9.89, 0.0005, 0}, 0.0, 4},
        {"tangent", OdDb::kOsModeTan, {10.01, 0, 0}, -0.049, 2},
    };
    for (const Case& c : cases) {
        OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
        ellipse->set({0, 0, 0}, {0, 0, 1}, {10, 0, 0}, 0.1, c.startParam, c.startParam + 2 * kHalfTurn);
        OdGePoint3dArray points;
        ASSERT_EQ(ellipse->getOsnapPoints(c.mode, 0, {}, c.last, OdGeMatrix3d::kIdentity, points), eOk);
        ASSERT_EQ(points.size(), c.count) << c.what;
        for (const OdGePoint3d& p : points) {
            const double t = std::atan2(p.y, p.x / 10.0);
            const OdGeVector3d along(-10 * std::sin(t), std::cos(t), 0);
            const OdGeVector3d from = p - c.last;
            const double residue = c.mode == OdDb::kOsModePerp ? from.dotProduct(along) : from.crossProduct(along).z;
            EXPECT_NEAR(residue, 0.0, 1e-9) << c.what << " at t = " << t;
        }
    }
}

// Seen from above, a line 7 units up crosses an ellipse and a quarter-circle
// spline where the curves themselves do, not where their chords do; each
// curve answers the crossing at its own height.
TEST(SmoothCurveGeometry, ApparentCrossingsLieOnTheCurvesAtTheirOwnHeights)
{
    const OdGePlane plan(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1));
    OdDbEllipsePtr ellipse = OdDbEllipse::createObject();
    ellipse->set({0, 0, 0}, {0, 0, 1}, {10, 0, 0}, 0.5, 0, 2 * kHalfTurn);
    OdDbLinePtr across = OdDbLine::createObject();
    across->setStartPoint({-20, 3, 7});
    across->setEndPoint({20, 3, 7});
    OdDbSplinePtr quarter = QuarterCircle();
    OdDbLinePtr diagonal = OdDbLine::createObject();
    diagonal->setStartPoint({0, 0, 7});
    diagonal->setEndPoint({20, 20, 7});
    const double r = 10 * std::sqrt(0.5);
    struct Case
    {
        const char* what;
        const OdDbEntity* first;
        const OdDbEntity* second;
        std::vector<OdGePoint3d> expected;
    };
    const Case cases[] = {
        {"line over ellipse", across.get(), ellipse.get(), {{-8, 3, 7}, {8, 3, 7}}},
        {"ellipse under line", ellipse.get(), across.get(), {{-8, 3, 0}, {8, 3, 0}}},
        {"line over spline", diagonal.get(), quarter.get(), {{r, r, 7}}},
        {"spline under line", quarter.get(), diagonal.get(), {{r, r, 0}}},
    };
    for (const Case& c : cases) {
        OdGePoint3dArray points;
        ASSERT_EQ(c.first->intersectWith(c.second, OdDb::kOnBothOperands, plan, points), eOk);
        ASSERT_EQ(points.size(), c.expected.size()) << c.what;
        for (const OdGePoint3d& want : c.expected) {
            bool found = false;
            for (const OdGePoint3d& p : points)
                found = found || p.isEqualTo(want, OdGeTol(1e-9));
            EXPECT_TRUE(found) << c.what << ": no crossing at " << want.x << "," << want.y << "," << want.z;
        }
    }
}

} // namespace

// Splines and ellipses answered on the curves themselves, and nearest points
// as a turned view sees them.
#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbEllipse.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbSpline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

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
  for (const OdDbEntity* entity : {static_cast<const OdDbEntity*>(line.get()), static_cast<const OdDbEntity*>(straight.get()),
                                   static_cast<const OdDbEntity*>(ray.get())}) {
    OdGePoint3dArray points;
    ASSERT_EQ(entity->getOsnapPoints(OdDb::kOsModeNear, 0, {4, 0, 3}, {}, front, points), eOk);
    ASSERT_EQ(points.size(), 1u) << entity->isA()->name().toQString().toStdString();
    EXPECT_TRUE(points[0].isEqualTo({3.5, 3.5, 3.5}, OdGeTol(1e-9)))
      << entity->isA()->name().toQString().toStdString() << ": " << points[0].x << "," << points[0].y << "," << points[0].z;
  }
}

} // namespace

// Intersections, object snaps and the curve interface of lines, circles, arcs
// and polylines, against points worked out by hand.
#include "platform/drawing/OdGeCurve3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbArc.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbPoint.h"
#include "platform/drawing/db/OdDbPolyline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// Returned as an entity pointer, so the case tables can hold lines beside circles, arcs and
// polylines.
OdDbEntityPtr Line(OdGePoint3d a, OdGePoint3d b)
{
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(a);
    line->setEndPoint(b);
    return line;
}

OdDbEntityPtr Circle(OdGePoint3d c, double r)
{
    OdDbCirclePtr circle = OdDbCircle::createObject();
    circle->setCenter(c);
    circle->setRadius(r);
    return circle;
}

// Takes degrees for readable cases and stores radians. The arc runs counter-clockwise from the
// first angle to the second, so 270 to 90 is the right half of the circle, through angle 0.
OdDbEntityPtr Arc(OdGePoint3d c, double r, double fromDegrees, double toDegrees)
{
    OdDbArcPtr arc = OdDbArc::createObject();
    arc->setCenter(c);
    arc->setRadius(r);
    arc->setStartAngle(fromDegrees * kPi / 180);
    arc->setEndAngle(toDegrees * kPi / 180);
    return arc;
}

struct Vertex
{
    // The bulge belongs to the segment that starts at this vertex and is the tangent of a quarter
    // of its arc angle. 0 is straight and 1 a half circle counter-clockwise: from (0,0) to (10,0)
    // it passes below the chord, through (5,-5).
    double x, y, bulge = 0;
};

OdDbPolylinePtr Polyline(std::vector<Vertex> vertices, bool closed = false)
{
    OdDbPolylinePtr polyline = OdDbPolyline::createObject();
    for (const Vertex& v : vertices)
        polyline->addVertexAt(polyline->numVerts(), OdGePoint2d(v.x, v.y), v.bulge);
    polyline->setClosed(closed);
    return polyline;
}

// Used in failure messages to list the points that were really found.
std::string Show(const OdGePoint3dArray& points)
{
    std::ostringstream out;
    for (const OdGePoint3d& p : points)
        out << "(" << p.x << "," << p.y << "," << p.z << ") ";
    return out.str();
}

// The same points in any order.
void ExpectPoints(const OdGePoint3dArray& found, const std::vector<OdGePoint3d>& expected, const std::string& name)
{
    // The count check catches extra points, which the loop below would not notice, since it only
    // looks for the expected ones.
    EXPECT_EQ(found.size(), expected.size()) << name << ": " << Show(found);
    for (const OdGePoint3d& e : expected) {
        bool matched = false;
        for (const OdGePoint3d& f : found)
            matched = matched || f.distanceTo(e) < 1e-7;
        EXPECT_TRUE(matched) << name << ": expected (" << e.x << "," << e.y << "," << e.z << ") in " << Show(found);
    }
}

// The entities are given as functions that build them, so each mode starts with a fresh pair and
// no mode can affect the next.
struct IntersectCase
{
    const char* name;
    std::function<OdDbEntityPtr()> first;
    std::function<OdDbEntityPtr()> second;
    // Expected points for the extend modes none, this, argument, both.
    std::vector<OdGePoint3d> expected[4];
};

TEST(CurveGeometry, IntersectionsInEveryExtendMode)
{
    const std::vector<IntersectCase> cases = {
        {"crossing lines",
         [] {
             return Line({0, 0, 0}, {10, 0, 0});
         },
         [] {
             return Line({5, -5, 0}, {5, 5, 0});
         },
         {{{5, 0, 0}}, {{5, 0, 0}}, {{5, 0, 0}}, {{5, 0, 0}}}},
        {"lines meeting beyond the first's end",
         [] {
             // Ends at x = 4 while the other line crosses at x = 5, so the point appears only in
             // the modes that extend this line.
             return Line({0, 0, 0}, {4, 0, 0});
         },
         [] {
             return Line({5, -5, 0}, {5, 5, 0});
         },
         {{}, {{5, 0, 0}}, {}, {{5, 0, 0}}}},
        {"lines meeting beyond both ends",
         [] {
             return Line({0, 0, 0}, {4, 0, 0});
         },
         [] {
             // Starts at y = 1, above the first line, which itself ends too early at x = 4. Both
             // have to be extended before they meet.
             return Line({5, 1, 0}, {5, 5, 0});
         },
         {{}, {}, {}, {{5, 0, 0}}}},
        {"parallel lines",
         [] {
             return Line({0, 0, 0}, {10, 0, 0});
         },
         [] {
             return Line({0, 1, 0}, {10, 1, 0});
         },
         {{}, {}, {}, {}}},
        {"skew lines",
         [] {
             return Line({0, 0, 0}, {10, 0, 0});
         },
         [] {
             // Lies at height 1 above the first line. They cross when seen from above but not in
             // space, and extending does not change that.
             return Line({5, -5, 1}, {5, 5, 1});
         },
         {{}, {}, {}, {}}},
        {"zero-length line",
         [] {
             // The point lies on the other line, but a line without length has no direction, and
             // the expected answer is empty in all four modes.
             return Line({1, 1, 0}, {1, 1, 0});
         },
         [] {
             return Line({0, 0, 0}, {2, 2, 0});
         },
         {{}, {}, {}, {}}},
        {"line through a circle",
         [] {
             return Line({-10, 0, 0}, {10, 0, 0});
         },
         [] {
             return Circle({0, 0, 0}, 5);
         },
         {{{-5, 0, 0}, {5, 0, 0}}, {{-5, 0, 0}, {5, 0, 0}}, {{-5, 0, 0}, {5, 0, 0}}, {{-5, 0, 0}, {5, 0, 0}}}},
        {"line inside a circle",
         [] {
             // Ends 2 units short of the circle. Extended, it becomes an endless line and gives
             // the crossings on both sides, while extending the circle adds nothing.
             return Line({0, 0, 0}, {3, 0, 0});
         },
         [] {
             return Circle({0, 0, 0}, 5);
         },
         {{}, {{-5, 0, 0}, {5, 0, 0}}, {}, {{-5, 0, 0}, {5, 0, 0}}}},
        {"tangent line",
         [] {
             // Touches the circle at its top. The two crossings fall together there, and the point
             // must be given once and not twice.
             return Line({-10, 5, 0}, {10, 5, 0});
         },
         [] {
             return Circle({0, 0, 0}, 5);
         },
         {{{0, 5, 0}}, {{0, 5, 0}}, {{0, 5, 0}}, {{0, 5, 0}}}},
        {"two circles",
         [] {
             return Circle({0, 0, 0}, 5);
         },
         [] {
             // The centres are 8 apart with equal radii, so the crossings lie at x = 4, with y =
             // ±sqrt(25 - 16) = ±3.
             return Circle({8, 0, 0}, 5);
         },
         {{{4, 3, 0}, {4, -3, 0}}, {{4, 3, 0}, {4, -3, 0}}, {{4, 3, 0}, {4, -3, 0}}, {{4, 3, 0}, {4, -3, 0}}}},
        {"concentric circles",
         [] {
             return Circle({0, 0, 0}, 5);
         },
         [] {
             return Circle({0, 0, 0}, 3);
         },
         {{}, {}, {}, {}}},
        {"quarter arc and a line",
         [] {
             return Arc({0, 0, 0}, 5, 0, 90);
         },
         [] {
             // At y = 3 the circle has x = ±4. The point (-4,3) lies beyond 90 degrees, so it
             // counts only when the arc is extended to its full circle.
             return Line({-10, 3, 0}, {10, 3, 0});
         },
         {{{4, 3, 0}}, {{4, 3, 0}, {-4, 3, 0}}, {{4, 3, 0}}, {{4, 3, 0}, {-4, 3, 0}}}},
        {"two arcs",
         [] {
             return Arc({0, 0, 0}, 5, 0, 90);
         },
         [] {
             // This is the left half of its circle and contains both (4,3) and (4,-3). The second
             // point is off the first arc, so extending the first one decides.
             return Arc({8, 0, 0}, 5, 90, 270);
         },
         {{{4, 3, 0}}, {{4, 3, 0}, {4, -3, 0}}, {{4, 3, 0}}, {{4, 3, 0}, {4, -3, 0}}}},
        {"two arcs that meet only as circles",
         [] {
             return Arc({0, 0, 0}, 5, 180, 270);
         },
         [] {
             // This is the right half of its circle, while the crossings lie on the left. The
             // first arc covers only the lower left quarter and misses them too, so both must be
             // extended.
             return Arc({8, 0, 0}, 5, 270, 90);
         },
         {{}, {}, {}, {{4, 3, 0}, {4, -3, 0}}}},
        {"closed square and a line",
         [] {
             // The closing edge from (0,10) back to (0,0) is part of the curve. With no free ends
             // there is nothing to extend, and the four modes agree.
             return Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
         },
         [] {
             return Line({5, -5, 0}, {5, 15, 0});
         },
         {{{5, 0, 0}, {5, 10, 0}}, {{5, 0, 0}, {5, 10, 0}}, {{5, 0, 0}, {5, 10, 0}}, {{5, 0, 0}, {5, 10, 0}}}},
        {"bulged polyline segment and a line",
         [] {
             // A half circle below the chord. Extending it completes the circle about (5,0), which
             // adds the upper point (5,5).
             return Polyline({{0, 0, 1}, {10, 0}});
         },
         [] {
             return Line({5, -10, 0}, {5, 10, 0});
         },
         {{{5, -5, 0}}, {{5, -5, 0}, {5, 5, 0}}, {{5, -5, 0}}, {{5, -5, 0}, {5, 5, 0}}}},
        {"open polyline's last segment extended",
         [] {
             // The last segment rises along x = 4 and stops at y = 4; extended, it reaches the
             // line at y = 8. The first segment is parallel to that line and gives nothing.
             return Polyline({{0, 0}, {4, 0}, {4, 4}});
         },
         [] {
             return Line({-5, 8, 0}, {10, 8, 0});
         },
         {{}, {{4, 8, 0}}, {}, {{4, 8, 0}}}},
    };
    // The order must match that of the expected lists in IntersectCase, as the same index m is
    // used for both.
    const OdDb::Intersect modes[4] = {OdDb::kOnBothOperands, OdDb::kExtendThis, OdDb::kExtendArg, OdDb::kExtendBoth};
    for (const IntersectCase& c : cases)
        for (int m = 0; m < 4; ++m) {
            const OdDbEntityPtr a = c.first();
            const OdDbEntityPtr b = c.second();
            OdGePoint3dArray points;
            // Entities that do not meet still answer eOk; the empty list carries the result.
            ASSERT_EQ(a->intersectWith(b.get(), modes[m], points), eOk);
            ExpectPoints(points, c.expected[m], std::string(c.name) + " mode " + std::to_string(m));
        }
}

TEST(CurveGeometry, ProjectedIntersectionsAreGivenOnThisEntity)
{
    // Skew lines cross when seen from above; the point lies on the first line.
    OdGePoint3dArray points;
    // The XY plane with Z as its normal, so curves are compared as seen from above.
    const OdGePlane plan(OdGePoint3d(0, 0, 0), OdGeVector3d(0, 0, 1));
    ASSERT_EQ(Line({0, 0, 0}, {10, 0, 0})
                  ->intersectWith(Line({5, -5, 1}, {5, 5, 3}).get(), OdDb::kOnBothOperands, plan, points),
              eOk);
    ExpectPoints(points, {{5, 0, 0}}, "skew lines from above");
    // Emptied between calls, so the count checked next covers a single call.
    points.clear();
    // With the roles exchanged the point must lie on the sloping line. It is crossed at y = 0,
    // halfway along, where the height is halfway from 1 to 3, hence z = 2.
    ASSERT_EQ(Line({5, -5, 1}, {5, 5, 3})
                  ->intersectWith(Line({0, 0, 0}, {10, 0, 0}).get(), OdDb::kOnBothOperands, plan, points),
              eOk);
    ExpectPoints(points, {{5, 0, 2}}, "the other way round");
    // A raised circle and a line below it.
    points.clear();
    ASSERT_EQ(
        Circle({0, 0, 2}, 5)->intersectWith(Line({-10, 0, 0}, {10, 0, 0}).get(), OdDb::kOnBothOperands, plan, points),
        eOk);
    ExpectPoints(points, {{-5, 0, 2}, {5, 0, 2}}, "raised circle");
    points.clear();
    // The same pair without a plane is compared in space. The circle at height 2 does not meet the
    // line at height 0.
    ASSERT_EQ(Circle({0, 0, 2}, 5)->intersectWith(Line({-10, 0, 0}, {10, 0, 0}).get(), OdDb::kOnBothOperands, points),
              eOk);
    EXPECT_TRUE(points.empty());
}

struct SnapCase
{
    const char* name;
    std::function<OdDbEntityPtr()> entity;
    OdDb::OsnapMode mode;
    // 0 asks about the whole entity; for a polyline, a number from 1 upwards picks one edge.
    OdGsMarker marker;
    // The nearest snap measures from this point. The perpendicular and tangent snaps start from
    // last instead, and modes that need neither leave both at the origin.
    OdGePoint3d pick;
    OdGePoint3d last;
    std::vector<OdGePoint3d> expected;
};

TEST(CurveGeometry, SnapPointsOfEachKind)
{
    // Both coordinates of the point at 45 degrees on a circle of radius 5, about 3.54. It is the
    // middle of the quarter arc.
    const double h = 5 * std::sqrt(0.5);
    // The height of the tangent points seen from (10,0): they lie at x = 25 / 10 = 2.5, and
    // sqrt(25 - 6.25) is about 4.33, the same as 5 * sqrt(3) / 2.
    const double t = 5 * std::sqrt(3.0) / 2;
    const auto line = [] { return Line({0, 0, 0}, {10, 0, 0}); };
    const auto circle = [] { return Circle({0, 0, 0}, 5); };
    const auto quarter = [] { return Arc({0, 0, 0}, 5, 0, 90); };
    const auto bend = [] { return OdDbEntityPtr(Polyline({{0, 0}, {10, 0}, {10, 10}})); };
    const auto bulged = [] { return OdDbEntityPtr(Polyline({{0, 0, 1}, {10, 0}})); };
    const std::vector<SnapCase> cases = {
        {"line end", line, OdDb::kOsModeEnd, 0, {}, {}, {{0, 0, 0}, {10, 0, 0}}},
        {"line mid", line, OdDb::kOsModeMid, 0, {}, {}, {{5, 0, 0}}},
        {"line nearest", line, OdDb::kOsModeNear, 0, {3, 2, 0}, {}, {{3, 0, 0}}},
        {"line nearest past its end", line, OdDb::kOsModeNear, 0, {12, 2, 0}, {}, {{10, 0, 0}}},
        {"line perpendicular", line, OdDb::kOsModePerp, 0, {}, {4, 7, 0}, {{4, 0, 0}}},
        {"line has no centre", line, OdDb::kOsModeCen, 0, {}, {}, {}},
        {"circle centre", circle, OdDb::kOsModeCen, 0, {}, {}, {{0, 0, 0}}},
        {"circle quadrants", circle, OdDb::kOsModeQuad, 0, {}, {}, {{5, 0, 0}, {0, 5, 0}, {-5, 0, 0}, {0, -5, 0}}},
        {"circle tangents", circle, OdDb::kOsModeTan, 0, {}, {10, 0, 0}, {{2.5, t, 0}, {2.5, -t, 0}}},
        {"no tangent from inside", circle, OdDb::kOsModeTan, 0, {}, {1, 0, 0}, {}},
        {"circle perpendicular", circle, OdDb::kOsModePerp, 0, {}, {0, 10, 0}, {{0, 5, 0}, {0, -5, 0}}},
        {"circle has no ends", circle, OdDb::kOsModeEnd, 0, {}, {}, {}},
        {"arc ends", quarter, OdDb::kOsModeEnd, 0, {}, {}, {{5, 0, 0}, {0, 5, 0}}},
        {"arc mid", quarter, OdDb::kOsModeMid, 0, {}, {}, {{h, h, 0}}},
        {"arc quadrants", quarter, OdDb::kOsModeQuad, 0, {}, {}, {{5, 0, 0}, {0, 5, 0}}},
        {"arc nearest", quarter, OdDb::kOsModeNear, 0, {10, 10, 0}, {}, {{h, h, 0}}},
        {"polyline ends", bend, OdDb::kOsModeEnd, 0, {}, {}, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"polyline mids", bend, OdDb::kOsModeMid, 0, {}, {}, {{5, 0, 0}, {10, 5, 0}}},
        {"polyline edge 2 ends", bend, OdDb::kOsModeEnd, 2, {}, {}, {{10, 0, 0}, {10, 10, 0}}},
        {"bulged segment centre", bulged, OdDb::kOsModeCen, 0, {}, {}, {{5, 0, 0}}},
        {"bulged segment mid", bulged, OdDb::kOsModeMid, 0, {}, {}, {{5, -5, 0}}},
        {"point node",
         [] {
             OdDbPointPtr p = OdDbPoint::createObject();
             p->setPosition({1, 2, 3});
             return OdDbEntityPtr(p);
         },
         OdDb::kOsModeNode,
         0,
         {},
         {},
         {{1, 2, 3}}},
    };
    for (const SnapCase& c : cases) {
        OdGePoint3dArray points;
        // A mode the entity has no point for, such as the centre of a line, is no error: the
        // answer is eOk with an empty list.
        ASSERT_EQ(c.entity()->getOsnapPoints(c.mode, c.marker, c.pick, c.last, OdGeMatrix3d::kIdentity, points), eOk);
        ExpectPoints(points, c.expected, c.name);
    }
}

TEST(CurveGeometry, ParametersDistancesAndAreas)
{
    OdDbPolylinePtr bend = Polyline({{0, 0}, {10, 0}, {10, 10}});
    OdGePoint3d point;
    double value = 0;
    // The whole part of a polyline parameter picks the segment and the fraction the place along
    // it. 1.5 is the middle of the second segment, from (10,0) to (10,10).
    ASSERT_EQ(bend->getPointAtParam(1.5, point), eOk);
    EXPECT_TRUE(point.isEqualTo({10, 5, 0}));
    // The first segment gives 10 and half of the second gives 5.
    ASSERT_EQ(bend->getDistAtParam(1.5, value), eOk);
    EXPECT_DOUBLE_EQ(value, 15);
    ASSERT_EQ(bend->getParamAtPoint({5, 0, 0}, value), eOk);
    EXPECT_DOUBLE_EQ(value, 0.5);
    // The point is off the curve and is refused, not moved to the nearest place on it. The next
    // call is refused because parameters end at 2, the number of segments.
    EXPECT_EQ(bend->getParamAtPoint({5, 5, 0}, value), eInvalidInput);
    EXPECT_EQ(bend->getPointAtParam(2.5, point), eInvalidInput);
    ASSERT_EQ(bend->getEndParam(value), eOk);
    EXPECT_DOUBLE_EQ(value, 2);
    // The last argument extends the curve. The point lies on the prolonged last segment, so it is
    // its own closest point.
    ASSERT_EQ(bend->getClosestPointTo({10, 20, 0}, point, true), eOk);
    EXPECT_TRUE(point.isEqualTo({10, 20, 0}));

    // The cast gives a pointer with its own reference, so the arc survives the temporary it came
    // from.
    OdDbArcPtr arc = OdDbArc::cast(Arc({0, 0, 0}, 2, 270, 90).get()); // across the X axis
    ASSERT_EQ(arc->getStartParam(value), eOk);
    EXPECT_NEAR(value, 1.5 * kPi, 1e-12);
    // The end angle of 90 degrees is raised by a full turn to 2.5 pi, so parameters grow from
    // start to end. Angle 0, where the arc crosses the X axis, is therefore the parameter 2 pi.
    ASSERT_EQ(arc->getEndParam(value), eOk);
    EXPECT_NEAR(value, 2.5 * kPi, 1e-12);
    ASSERT_EQ(arc->getPointAtParam(2 * kPi, point), eOk);
    EXPECT_TRUE(point.isEqualTo({2, 0, 0}, OdGeTol(1e-9)));
    // Half a turn at radius 2 is pi * 2 long.
    ASSERT_EQ(arc->getDistAtPoint({0, 2, 0}, value), eOk);
    EXPECT_NEAR(value, 2 * kPi, 1e-9);
    OdGeVector3d deriv;
    // The parameter is the angle, so at angle 0 the first derivative is (0, r) and the second,
    // which points to the centre, is (-r, 0), with r = 2.
    ASSERT_EQ(arc->getFirstDeriv(2 * kPi, deriv), eOk);
    EXPECT_TRUE(deriv.isEqualTo({0, 2, 0}, OdGeTol(1e-9)));
    ASSERT_EQ(arc->getSecondDeriv(2 * kPi, deriv), eOk);
    EXPECT_TRUE(deriv.isEqualTo({-2, 0, 0}, OdGeTol(1e-9)));
    ASSERT_EQ(arc->getArea(value), eOk);
    EXPECT_NEAR(value, 2 * kPi, 1e-9); // a half disc closed by its chord

    ASSERT_EQ(OdDbCurve::cast(Circle({3, 3, 0}, 2).get())->getArea(value), eOk);
    EXPECT_NEAR(value, 4 * kPi, 1e-9);
    ASSERT_EQ(Polyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)->getArea(value), eOk);
    EXPECT_NEAR(value, 100, 1e-9);
    // The open polyline is closed by its chord for the area: half a disc of radius 5 gives 25 pi /
    // 2 = 12.5 pi.
    ASSERT_EQ(Polyline({{0, 0, 1}, {10, 0}})->getArea(value), eOk);
    EXPECT_NEAR(value, 12.5 * kPi, 1e-9);
    // The derivative of a line has length 1, so its parameter measures distance: (3,4) divided by
    // the length 5 is (0.6,0.8).
    ASSERT_EQ(OdDbCurve::cast(Line({0, 0, 0}, {3, 4, 0}).get())->getFirstDeriv(1, deriv), eOk);
    EXPECT_TRUE(deriv.isEqualTo({0.6, 0.8, 0}));
}

TEST(CurveGeometry, APolylineEdgeIsALineOrAnArc)
{
    OdDbPolylinePtr polyline = Polyline({{0, 0, 1}, {10, 0}, {10, 10}});
    OdDbFullSubentPath path;
    // Edges are numbered from 1, so edge 1 is the bulged segment that starts at the first vertex.
    path.subentId() = OdDbSubentId(OdDb::kEdgeSubentType, 1);
    OdDbArcPtr arc = OdDbArc::cast(polyline->subentPtr(path).get());
    ASSERT_FALSE(arc.isNull());
    // A bulge of 1 makes the chord of length 10 a diameter, which puts the centre at its middle
    // and the radius at 5.
    EXPECT_TRUE(arc->center().isEqualTo({5, 0, 0}, OdGeTol(1e-9)));
    EXPECT_NEAR(arc->radius(), 5, 1e-12);
    EXPECT_TRUE(arc->startPoint().isEqualTo({0, 0, 0}, OdGeTol(1e-9)));
    EXPECT_TRUE(arc->endPoint().isEqualTo({10, 0, 0}, OdGeTol(1e-9)));
    path.subentId().setIndex(2);
    OdDbLinePtr line = OdDbLine::cast(polyline->subentPtr(path).get());
    ASSERT_FALSE(line.isNull());
    EXPECT_EQ(line->endPoint(), OdGePoint3d(10, 10, 0));
    // Three vertices of an open polyline make two edges, so 3 is the first number without one, and
    // the answer is null.
    path.subentId().setIndex(3);
    EXPECT_TRUE(polyline->subentPtr(path).isNull());
    EXPECT_TRUE(polyline->isKindOf(OdDbCurve::desc()));
    EXPECT_TRUE(OdDbArc::desc()->isDerivedFrom(OdDbCurve::desc()));
}

} // namespace

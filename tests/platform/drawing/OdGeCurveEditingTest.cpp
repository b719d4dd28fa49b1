// The geometry editing shares: intersections, fillets, chamfers, tangents,
// offsets, splitting and joining, each against figures worked out by hand.
#include "platform/drawing/OdGeCurveChain2d.h"
#include "platform/drawing/OdGeCurveIntersect2d.h"
#include "platform/drawing/OdGeFillet2d.h"
#include "platform/drawing/OdGeNurbCurve3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Seg = OdGeCurveSeg2d;
using P = OdGePoint2d;

// Drops the parameters of the hits and keeps their order, so a comparison through ExpectPoints
// also checks the order in which the intersections are returned.
std::vector<P> Points(const std::vector<OdGeCurveHit2d>& hits)
{
    std::vector<P> points;
    for (const OdGeCurveHit2d& hit : hits)
        points.push_back(hit.point);
    return points;
}

// Compares position by position, so the same points in another order fail. A tolerance of 0
// demands equal coordinates. The assertion on the size returns from this helper alone and the
// calling test runs on, so a caller that indexes the hits afterwards has to assert the size
// itself.
void ExpectPoints(const std::vector<P>& got, const std::vector<P>& want, double tol, const char* name)
{
    // Has to be fatal, since the loop indexes want by the length of got and would read past its
    // end if got were longer.
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, tol) << name << " point " << i;
        EXPECT_NEAR(got[i].y, want[i].y, tol) << name << " point " << i;
    }
}

TEST(OdGeCurveEditing, LinesArcsAndCirclesMeetWhereWorkedOutByHand)
{
    struct Case
    {
        const char* name;
        Seg a;
        Seg b;
        // Lets a be met beyond its own ends: a line runs on as an infinite line, an arc as its
        // full circle. extendB does the same for b.
        bool extendA;
        bool extendB;
        std::vector<P> want; // in order along a
    };
    // The figures come from small right triangles. Circles of radius 5 centred 8 apart meet
    // halfway, at x = 4, where y = +-sqrt(25 - 16) = +-3. Order follows a: the extended line to
    // (3,4) meets the circle first at (-3,-4), parameter -1, then at its own end, parameter 1. A
    // bulge is the tangent of a quarter of the sweep, so 1 gives a half turn counter-clockwise,
    // which from (0,0) to (10,0) passes below the chord through (5,-5).
    const Case cases[] = {
        {"crossing lines", Seg::Line({0, 0}, {10, 0}), Seg::Line({5, -5}, {5, 5}), false, false, {{5, 0}}},
        {"corner short of both", Seg::Line({0, 100}, {80, 100}), Seg::Line({100, 120}, {100, 200}), false, false, {}},
        {"corner extended",
         Seg::Line({0, 100}, {80, 100}),
         Seg::Line({100, 120}, {100, 200}),
         true,
         true,
         {{100, 100}}},
        {"parallel lines", Seg::Line({0, 0}, {10, 0}), Seg::Line({0, 1}, {10, 1}), true, true, {}},
        {"slanted lines", Seg::Line({0, 0}, {10, 10}), Seg::Line({0, 10}, {10, 0}), false, false, {{5, 5}}},
        {"line through circle", Seg::Line({0, 0}, {10, 0}), Seg::Circle({5, 0}, 3), false, false, {{2, 0}, {8, 0}}},
        {"line touching circle", Seg::Line({0, 3}, {10, 3}), Seg::Circle({5, 0}, 3), false, false, {{5, 3}}},
        {"line ending on circle", Seg::Line({0, 0}, {3, 4}), Seg::Circle({0, 0}, 5), false, false, {{3, 4}}},
        {"line ending on circle, extended",
         Seg::Line({0, 0}, {3, 4}),
         Seg::Circle({0, 0}, 5),
         true,
         false,
         {{-3, -4}, {3, 4}}},
        {"circles", Seg::Circle({0, 0}, 5), Seg::Circle({8, 0}, 5), false, false, {{4, 3}, {4, -3}}},
        {"circles touching", Seg::Circle({0, 0}, 5), Seg::Circle({10, 0}, 5), false, false, {{5, 0}}},
        {"concentric circles", Seg::Circle({0, 0}, 5), Seg::Circle({0, 0}, 3), false, false, {}},
        {"upper half arc",
         Seg::Arc({0, 0}, 5, 0, std::numbers::pi),
         Seg::Line({4, -10}, {4, 10}),
         false,
         false,
         {{4, 3}}},
        {"upper half arc extended",
         Seg::Arc({0, 0}, 5, 0, std::numbers::pi),
         Seg::Line({4, -10}, {4, 10}),
         true,
         false,
         {{4, 3}, {4, -3}}},
        {"clockwise arc",
         Seg::Arc({0, 0}, 5, std::numbers::pi, -std::numbers::pi),
         Seg::Line({-4, -10}, {-4, 10}),
         false,
         false,
         {{-4, 3}}},
        {"bulge 1 is a half circle to the right",
         Seg::FromBulge({0, 0}, {10, 0}, 1.0),
         Seg::Line({5, -10}, {5, 10}),
         false,
         false,
         {{5, -5}}},
        {"bulge -1 turns the other way",
         Seg::FromBulge({0, 0}, {10, 0}, -1.0),
         Seg::Line({5, -10}, {5, 10}),
         false,
         false,
         {{5, 5}}},
    };
    for (const Case& c : cases)
        ExpectPoints(Points(OdGeIntersect(c.a, c.b, c.extendA, c.extendB)), c.want, 1e-12, c.name);
}

TEST(OdGeCurveEditing, AxisLinesMeetOnExactFigures)
{
    // Both lines stop short of the corner, so the hit exists only because both are extended.
    // Parameters are fractions of a line's length and leave 0..1 out there: (100 - 0) / 80 = 1.25
    // along the first, (100 - 120) / 80 = -0.25 before the start of the second.
    const std::vector<OdGeCurveHit2d> hits =
        OdGeIntersect(Seg::Line({0, 100}, {80, 100}), Seg::Line({100, 120}, {100, 200}), true, true);
    ASSERT_EQ(hits.size(), 1u);
    // Compared with EXPECT_EQ rather than a tolerance: lines along the axes must not pick up any
    // rounding.
    EXPECT_EQ(hits[0].point, P(100, 100));
    EXPECT_EQ(hits[0].paramA, 1.25);
    EXPECT_EQ(hits[0].paramB, -0.25);
    // The line passes through the centre, so the hits lie a full radius to either side, 10 - 4 = 6
    // and 14, again without rounding.
    const std::vector<OdGeCurveHit2d> circle = OdGeIntersect(Seg::Line({0, 7}, {20, 7}), Seg::Circle({10, 7}, 4));
    ASSERT_EQ(circle.size(), 2u);
    EXPECT_EQ(circle[0].point, P(6, 7));
    EXPECT_EQ(circle[1].point, P(14, 7));
}

// An ellipse about the origin with half axes a along x and b along y. The lambdas copy a and b, so
// the result can outlive the call.
OdGeParamCurve2d Ellipse(double a, double b)
{
    OdGeParamCurve2d e;
    e.point = [a, b](double t) { return P(a * std::cos(t), b * std::sin(t)); };
    e.derivative = [a, b](double t) { return OdGeVector2d(-a * std::sin(t), b * std::cos(t)); };
    // Runs to 64 inclusive, giving 65 parameters, so that both 0 and 2 pi are listed and the last
    // stretch back to the start is covered.
    for (int i = 0; i <= 64; ++i)
        e.samples.push_back(2 * std::numbers::pi * i / 64);
    return e;
}

// Flattens the curve by dropping z. Both lambdas hold the curve by reference, so it must outlive
// the returned object; a temporary passed here would leave them dangling once the statement ends.
OdGeParamCurve2d Spline(const OdGeNurbCurve3d& curve)
{
    OdGeParamCurve2d s;
    s.point = [&curve](double t) { return curve.evalPoint(t).convert2d(); };
    s.derivative = [&curve](double t) {
        const OdGeVector3d d = curve.evalDeriv(t);
        return OdGeVector2d(d.x, d.y);
    };
    s.samples = curve.sampleParams(16);
    return s;
}

TEST(OdGeCurveEditing, EllipsesAndSplinesMeetWithinTheNumericTolerance)
{
    // The hits on these curves are held to ten times the library's numeric tolerance instead of
    // the 1e-12 used for lines and arcs.
    const double tol = kOdGeNumericTolerance * 10;
    // x^2/100 + y^2/25 = 1 at y = 3: x = +-8.
    ExpectPoints(Points(OdGeIntersect(Ellipse(10, 5), Seg::Line({-20, 3}, {20, 3}))), {{8, 3}, {-8, 3}}, tol,
                 "ellipse and line");
    // The line now stops at x = 0, inside the ellipse, so the crossing at x = 8 is beyond its end
    // and drops out.
    ExpectPoints(Points(OdGeIntersect(Ellipse(10, 5), Seg::Line({-20, 3}, {0, 3}))), {{-8, 3}}, tol,
                 "ellipse and a line ending inside it");
    // The trailing true extends the line, which brings (8,3) back. It comes first because the
    // order follows the ellipse's parameter, about 0.64 there and 2.50 at (-8,3), and not the
    // direction of the line.
    ExpectPoints(Points(OdGeIntersect(Ellipse(10, 5), Seg::Line({-20, 3}, {0, 3}), true)), {{8, 3}, {-8, 3}}, tol,
                 "ellipse and the line extended");
    // Against the circle of radius 8 about the centre: x^2 = 52, y^2 = 12.
    const double x = std::sqrt(52.0);
    // The ellipse gives x^2 + 4 y^2 = 100 and the circle x^2 + y^2 = 64; subtracting leaves 3 y^2
    // = 36.
    const double y = std::sqrt(12.0);
    // The wanted points go round counter-clockwise from the first quadrant, as the ellipse's
    // parameter grows.
    ExpectPoints(Points(OdGeIntersect(Ellipse(10, 5), Seg::Circle({0, 0}, 8))), {{x, y}, {-x, y}, {-x, -y}, {x, -y}},
                 tol, "ellipse and circle");
    // The quadratic through (0,0), (5,10), (10,0): y = 20 t (1 - t), x = 10 t; y = 3.75 at t = 1/4, 3/4.
    OdGeNurbCurve3d bezier;
    // Three control points of degree 2 need six knots, and repeating 0 and 1 three times makes the
    // curve a single Bezier piece that starts and ends on its outer control points.
    ASSERT_TRUE(bezier.set(2, {0, 0, 0, 1, 1, 1}, {{0, 0, 0}, {5, 10, 0}, {10, 0, 0}}));
    const std::vector<OdGeCurveHit2d> hits = OdGeIntersect(Spline(bezier), Seg::Line({0, 3.75}, {10, 3.75}));
    ExpectPoints(Points(hits), {{2.5, 3.75}, {7.5, 3.75}}, tol, "spline and line");
    // Guards the index below, because a failed size check inside ExpectPoints does not end this
    // test.
    ASSERT_EQ(hits.size(), 2u);
    // x = 10 t, so the hit at x = 2.5 has parameter 0.25. This checks that paramA belongs to the
    // spline, the first argument.
    EXPECT_NEAR(hits[0].paramA, 0.25, tol);
    // Two ellipses crossed: x^2 = y^2 = 20.
    OdGeParamCurve2d tall;
    tall.point = [](double t) { return P(5 * std::cos(t), 10 * std::sin(t)); };
    tall.derivative = [](double t) { return OdGeVector2d(-5 * std::sin(t), 10 * std::cos(t)); };
    // The samples are bare parameter values from 0 to 2 pi and do not depend on the half axes, so
    // those of a unit ellipse serve here.
    tall.samples = Ellipse(1, 1).samples;
    // With x^2 = y^2 the first ellipse gives x^2 (1/100 + 1/25) = x^2 / 20 = 1, and by symmetry so
    // does the second.
    const double r = std::sqrt(20.0);
    ExpectPoints(Points(OdGeIntersect(Ellipse(10, 5), tall)), {{r, r}, {-r, r}, {-r, -r}, {r, -r}}, tol,
                 "two ellipses");
    // From straight above, the nearest point is the top of the ellipse, (0,5), at a quarter turn.
    EXPECT_NEAR(OdGeClosestParam(Ellipse(10, 5), {0, 20}), std::numbers::pi / 2, 1e-9);
    // The nearest point (10,0) belongs to both 0 and 2 pi; the answer has to be 0.
    EXPECT_NEAR(OdGeClosestParam(Ellipse(10, 5), {30, 0.0}), 0.0, 1e-9);
}

TEST(OdGeCurveEditing, FilletsAndChamfersEndWhereWorkedOutByHand)
{
    struct Case
    {
        const char* name;
        Seg a;
        // The pick tells which part of a curve survives. Where two lines cross, four corners are
        // possible, and the picks choose one.
        P pickA;
        Seg b;
        P pickB;
        double radius;
        P wantA;
        P wantB;
        // False for radius 0, where both ends run to the bare corner; center is then left empty
        // and is not compared.
        bool hasArc;
        P center;
    };
    // For two lines at a right angle the tangent points lie one radius from the corner: with
    // (100,100) and 10 they are (90,100) and (100,110). In the crossing case the picks keep the
    // part right of x = 10 and the part below y = 0, so the arc lies in that quarter, about
    // (12,-2). For the circle, 13 = 8 + 5 means touching from outside, and the contact lies 8/13
    // of the way from (0,17) to (5,5), at (40/13, 17 - 96/13).
    const Case cases[] = {
        // A horizontal line ending at x 80 and a vertical one starting at y 120, both aimed at (100,100).
        {"corner radius 10",
         Seg::Line({0, 100}, {80, 100}),
         {40, 100},
         Seg::Line({100, 120}, {100, 200}),
         {100, 160},
         10,
         {90, 100},
         {100, 110},
         true,
         {90, 110}},
        {"corner radius 0",
         Seg::Line({0, 100}, {80, 100}),
         {40, 100},
         Seg::Line({100, 120}, {100, 200}),
         {100, 160},
         0,
         {100, 100},
         {100, 100},
         false,
         {}},
        {"crossing lines keep the picked parts",
         Seg::Line({0, 0}, {20, 0}),
         {15, 0},
         Seg::Line({10, -10}, {10, 10}),
         {10, -8},
         2,
         {12, 0},
         {10, -2},
         true,
         {12, -2}},
        // Line y = 0 and the circle about (0,17) of radius 8: the fillet of 5 sits 13 from that centre, at (5,5).
        {"line and circle",
         Seg::Line({-20, 0}, {20, 0}),
         {10, 0},
         Seg::Circle({0, 17}, 8),
         {8, 17},
         5,
         {5, 0},
         {40.0 / 13, 17 - 96.0 / 13},
         true,
         {5, 5}},
    };
    for (const Case& c : cases) {
        const std::optional<OdGeCorner2d> corner = OdGeFillet(c.a, c.pickA, c.b, c.pickB, c.radius);
        // Ends the test on an empty result, since the lines below dereference corner.
        ASSERT_TRUE(corner) << c.name;
        ExpectPoints({corner->pointA, corner->pointB}, {c.wantA, c.wantB}, 1e-12, c.name);
        EXPECT_EQ(corner->hasArc, c.hasArc) << c.name;
        if (c.hasArc) {
            ExpectPoints({corner->arc.center}, {c.center}, 1e-12, c.name);
            EXPECT_NEAR(corner->arc.radius, c.radius, 1e-12) << c.name;
            // Of the two arcs between the tangent points the fillet must be the shorter one; the
            // complementary arc has the same centre and radius and would pass the checks above.
            EXPECT_LT(std::fabs(corner->arc.sweep), std::numbers::pi) << c.name;
        }
    }
    // The acceptance corner on exact figures.
    const std::optional<OdGeCorner2d> exact =
        OdGeFillet(Seg::Line({0, 100}, {80, 100}), {40, 100}, Seg::Line({100, 120}, {100, 200}), {100, 160}, 10);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->pointA, P(90, 100));
    EXPECT_EQ(exact->pointB, P(100, 110));
    EXPECT_EQ(exact->arc.center, P(90, 110));
    EXPECT_FALSE(OdGeFillet(Seg::Line({0, 0}, {10, 0}), {5, 0}, Seg::Line({0, 5}, {10, 5}), {5, 5}, 1));
    // Between the circles is a gap of 8, too wide for a fillet of radius 1, so the result is empty
    // as well.
    EXPECT_FALSE(OdGeFillet(Seg::Circle({0, 0}, 1), {1, 0}, Seg::Circle({10, 0}, 1), {9, 0}, 1));

    // The lines aim at (60,0). Going back 10 along each gives (50,0) and (60,10), which are
    // already their ends, so neither line changes.
    const std::optional<OdGeCorner2d> chamfer =
        OdGeChamfer(Seg::Line({0, 0}, {50, 0}), {25, 0}, Seg::Line({60, 10}, {60, 50}), {60, 30}, 10, 10);
    ASSERT_TRUE(chamfer);
    EXPECT_EQ(chamfer->pointA, P(50, 0));
    EXPECT_EQ(chamfer->pointB, P(60, 10));
    // The first distance belongs to the first line and the second to the other: 60 - 5 = 55 runs
    // the first line on, while 20 up from the corner cuts the second one back.
    const std::optional<OdGeCorner2d> uneven =
        OdGeChamfer(Seg::Line({0, 0}, {50, 0}), {25, 0}, Seg::Line({60, 10}, {60, 50}), {60, 30}, 5, 20);
    ASSERT_TRUE(uneven);
    EXPECT_EQ(uneven->pointA, P(55, 0));
    EXPECT_EQ(uneven->pointB, P(60, 20));
    // A chamfer is measured along straight lines, so a circle as one of the sides gives no result.
    EXPECT_FALSE(OdGeChamfer(Seg::Circle({0, 0}, 1), {1, 0}, Seg::Line({0, 0}, {1, 1}), {1, 1}, 1, 1));
}

TEST(OdGeCurveEditing, TangentPointsFromAPoint)
{
    // From (5,0) to the circle of radius 3: 9/5 along, 3*4/5 across.
    ExpectPoints(OdGeTangentPoints({0, 0}, 3, {5, 0}), {{1.8, 2.4}, {1.8, -2.4}}, 1e-12, "outside");
    // On the circle the two tangent points fall together, and the point is listed once, not twice.
    ExpectPoints(OdGeTangentPoints({0, 0}, 3, {0, 3}), {{0, 3}}, 1e-12, "on the circle");
    ExpectPoints(OdGeTangentPoints({0, 0}, 3, {1, 0}), {}, 1e-12, "inside");
}

TEST(OdGeCurveEditing, OffsetsSplitsAndJoins)
{
    const std::optional<Seg> line = Seg::Line({0, 0}, {10, 0}).offset(2);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->start, P(0, 2));
    EXPECT_EQ(line->end, P(10, 2));
    // A positive distance moves to the left of the direction of travel, which for a line going up
    // is towards negative x.
    EXPECT_EQ(Seg::Line({0, 0}, {0, 10}).offset(2)->start, P(-2, 0));
    EXPECT_NEAR(Seg::Arc({0, 0}, 5, 0, std::numbers::pi).offset(2)->radius, 3, 1e-15); // left of a ccw arc: inwards
    EXPECT_NEAR(Seg::Arc({0, 0}, 5, std::numbers::pi, -std::numbers::pi).offset(2)->radius, 7,
                1e-15); // left of a cw arc: outwards
    // Moving inwards by the whole radius would leave a circle of radius 0, so no segment is
    // returned.
    EXPECT_FALSE(Seg::Circle({0, 0}, 5).offset(5));

    struct ChainCase
    {
        const char* name;
        std::vector<Seg> chain;
        bool closed;
        double distance;
        // Only the starts are compared. On a closed chain they cover the corners; on an open one
        // the far end is not seen, which is why the arc's end is checked separately further down.
        std::vector<P> wantStarts;
    };
    // The square runs counter-clockwise, so its left is the inside and a positive distance shrinks
    // it. In the open L the inner corner is where the moved lines meet, y = 2 and x = 10 - 2 = 8,
    // while the free start just shifts to (0,2). The arc leaves (10,0) in the line's own
    // direction, so after the move the two still join at (10,1) without trimming.
    const ChainCase chains[] = {
        {"square inwards",
         {Seg::Line({0, 0}, {10, 0}), Seg::Line({10, 0}, {10, 10}), Seg::Line({10, 10}, {0, 10}),
          Seg::Line({0, 10}, {0, 0})},
         true,
         1,
         {{1, 1}, {9, 1}, {9, 9}, {1, 9}}},
        {"square outwards",
         {Seg::Line({0, 0}, {10, 0}), Seg::Line({10, 0}, {10, 10}), Seg::Line({10, 10}, {0, 10}),
          Seg::Line({0, 10}, {0, 0})},
         true,
         -1,
         {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}},
        {"open L", {Seg::Line({0, 0}, {10, 0}), Seg::Line({10, 0}, {10, 10})}, false, 2, {{0, 2}, {8, 2}}},
        {"line then tangent arc",
         {Seg::Line({0, 0}, {10, 0}), Seg::FromBulge({10, 0}, {10, 10}, 1.0)},
         false,
         1,
         {{0, 1}, {10, 1}}},
    };
    for (const ChainCase& c : chains) {
        const std::vector<Seg> moved = OdGeOffsetChain(c.chain, c.closed, c.distance);
        std::vector<P> starts;
        for (const Seg& seg : moved)
            starts.push_back(seg.startPoint());
        ExpectPoints(starts, c.wantStarts, 1e-12, c.name);
    }
    const std::vector<Seg> rounded =
        OdGeOffsetChain({Seg::Line({0, 0}, {10, 0}), Seg::FromBulge({10, 0}, {10, 10}, 1.0)}, false, 1);
    ASSERT_EQ(rounded.size(), 2u);
    // The arc turns about (10,5) with radius 5. Moving left of a counter-clockwise arc takes 1 off
    // the radius, and its end comes down from (10,10) to (10,9).
    EXPECT_NEAR(rounded[1].radius, 4, 1e-12);
    ExpectPoints({rounded[1].endPoint()}, {{10, 9}}, 1e-12, "arc end");

    // Splitting keeps the ends exact and the arc's sense.
    const auto [left, right] = Seg::Line({0, 0}, {8, 0}).splitAt(0.25);
    // A quarter of length 8 is x = 2, and both halves must carry the identical point so that no
    // gap opens between them.
    EXPECT_EQ(left.end, P(2, 0));
    EXPECT_EQ(right.start, P(2, 0));
    EXPECT_EQ(right.end, P(8, 0));
    // Half of the half turn ends at the top of the circle, (0,5); the second piece keeps a
    // positive sweep of a quarter turn.
    const auto [first, second] = Seg::Arc({0, 0}, 5, 0, std::numbers::pi).splitAt(0.5);
    ExpectPoints({first.endPoint(), second.startPoint(), second.endPoint()}, {{0, 5}, {0, 5}, {-5, 0}}, 1e-12,
                 "split arc");
    EXPECT_NEAR(second.sweep, std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(Seg::FromBulge({0, 0}, {10, 0}, 1.0).bulge(), 1.0, 1e-15);
    // The point lies at three quarters of a turn, beyond the end of the arc. Divided by the sweep
    // of pi this is 1.5, so parameters past the end count on above 1 instead of being clamped.
    EXPECT_NEAR(Seg::Arc({0, 0}, 5, 0, std::numbers::pi).paramOf({0, -5}), 1.5, 1e-15);

    // Joining pieces given out of order and turned.
    const std::vector<Seg> pieces = {Seg::Line({5, 0}, {10, 0}), Seg::Line({20, 0}, {30, 0}), Seg::Line({5, 0}, {0, 0}),
                                     Seg::Line({10, 0}, {10, 5})};
    // Grows the chain from piece 0 in both directions. Piece 2 touches its start at (5,0) but runs
    // away from it, so it is put in front and reversed; piece 3 goes on from (10,0). Piece 1
    // starts 10 further along than any end within reach and is left out, hence three links.
    const std::vector<OdGeChainLink> chain = OdGeJoinChain(pieces, 0, 1e-9);
    ASSERT_EQ(chain.size(), 3u);
    // Links are listed from the chain's start to its end, (0,0) to (10,5), so the starting piece
    // comes second.
    EXPECT_EQ(chain[0].index, 2u);
    EXPECT_TRUE(chain[0].reversed);
    EXPECT_EQ(chain[1].index, 0u);
    EXPECT_EQ(chain[2].index, 3u);
    EXPECT_FALSE(chain[2].reversed);
}

// An end moved along its own segment to the point nearest the one shown: a
// line along an axis lands on exact figures, an arc keeps its circle and
// sense, and a move that would leave nothing or turn a line back is refused.
TEST(OdGeCurveEditing, AnEndRunsOnOrDrawsBackAlongItsSegment)
{
    struct Case
    {
        const char* name;
        Seg seg;
        // True moves the end point and false the start point; the other one has to stay where it
        // was.
        bool atEnd;
        P toward;
        // Empty where the move must be refused.
        std::optional<std::pair<P, P>> wantEnds;
        // Signed, negative for clockwise. Lines leave it at 0 because their sweep is not compared.
        double wantSweep = 0.0;
    };
    const double pi = std::numbers::pi;
    // For a line the target is dropped at a right angle: (70.3,9) lands on (70.3,0). For an arc it
    // is taken along the ray from the centre: the half circle about (50,125) starts at -90
    // degrees, and (0,125) lies at 180, so the sweep grows to 270 degrees and the end is (25,125).
    // The target (50,90) lies on the ray through the arc's own start, which would leave no sweep.
    const Case cases[] = {
        {"line run on", Seg::Line({0, 0}, {50, 0}), true, {70.3, 9}, std::pair{P(0, 0), P(70.3, 0)}},
        {"line drawn back", Seg::Line({0, 0}, {0, 50}), true, {-4, 12.1}, std::pair{P(0, 0), P(0, 12.1)}},
        {"line start run on", Seg::Line({0, 0}, {50, 0}), false, {-30.7, 7}, std::pair{P(-30.7, 0), P(50, 0)}},
        {"slanted line", Seg::Line({0, 0}, {3, 4}), true, {6, 8}, std::pair{P(0, 0), P(6, 8)}},
        {"half circle run on to three quarters",
         Seg::FromBulge({50, 100}, {50, 150}, 1.0),
         true,
         {0, 125},
         std::pair{P(50, 100), P(25, 125)},
         1.5 * pi},
        {"half circle drawn back to a quarter",
         Seg::FromBulge({50, 100}, {50, 150}, 1.0),
         true,
         {90, 125},
         std::pair{P(50, 100), P(75, 125)},
         0.5 * pi},
        {"clockwise arc's start run back",
         Seg::FromBulge({0, 0}, {20, 0}, -1.0),
         false,
         {10, -20},
         std::pair{P(10, -10), P(20, 0)},
         -1.5 * pi},
        {"line turned back past its start", Seg::Line({0, 0}, {50, 0}), true, {-5, 0}, std::nullopt},
        {"line shrunk to nothing", Seg::Line({0, 0}, {50, 0}), true, {0, 3}, std::nullopt},
        {"arc shrunk to nothing", Seg::FromBulge({50, 100}, {50, 150}, 1.0), true, {50, 90}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Seg> moved = OdGeWithEndMovedTo(c.seg, c.atEnd, c.toward);
        // Fatal, so that wantEnds is read below only when both it and the result hold a value.
        ASSERT_EQ(moved.has_value(), c.wantEnds.has_value()) << c.name;
        if (!moved)
            continue;
        // Lines are compared with tolerance 0, the slanted one included; arcs go through sines and
        // cosines and are allowed 1e-12.
        ExpectPoints({moved->startPoint(), moved->endPoint()}, {c.wantEnds->first, c.wantEnds->second},
                     c.seg.isArc ? 1e-12 : 0.0, c.name);
        if (c.seg.isArc) {
            EXPECT_NEAR(moved->sweep, c.wantSweep, 1e-12) << c.name;
            EXPECT_EQ(moved->center, c.seg.center) << c.name;
        }
    }
}

} // namespace

// Reading a hatch's shape from the groups the drawing keeps it as: loops of
// every kind measured where they lie, and groups that disagree with their
// counts left out without taking the sound loops with them.
#include "DrawingTestSupport.h"

#include "platform/drawing/db/HatchGroups.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbProxyObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

DxfItem Int(int code, std::int64_t value)
{
    return DxfItem::makeInt(code, value);
}
DxfItem Real(int code, double value)
{
    return DxfItem::makeReal(code, value);
}
DxfItem Point(int code, double x, double y)
{
    return DxfItem::makePoint(code, x, y, 0.0, false);
}

// The groups of a hatch with `loops` loops given by `loopGroups`, and what
// follows the loops (solid, predefined ANSI31 at 30 degrees and scale 2).
DxfItemList HatchOf(std::int64_t loops, const DxfItemList& loopGroups)
{
    DxfItemList groups{DxfItem::makeText(100, OdString(u"AcDbEntity")),
                       DxfItem::makeText(8, OdString(u"Walls")),
                       Int(62, 5),
                       DxfItem::makeText(100, OdString(u"AcDbHatch")),
                       DxfItem::makePoint(10, 0, 0, 7.5),
                       DxfItem::makePoint(210, 0, 0, 1),
                       DxfItem::makeText(2, OdString(u"ANSI31")),
                       Int(70, 0),
                       Int(71, 0),
                       Int(91, loops)};
    groups.insert(groups.end(), loopGroups.begin(), loopGroups.end());
    for (const DxfItem& item : {Int(75, 0), Int(76, 1), Real(52, 30), Real(41, 2), Int(77, 0), Int(78, 0), Int(98, 0)})
        groups.push_back(item);
    return groups;
}

// A polyline loop through the points, each with its bulge; `count` as its 93 says.
DxfItemList PolylineLoop(const std::vector<std::pair<OdGePoint2d, double>>& points, std::int64_t count)
{
    DxfItemList groups{Int(92, 3), Int(72, 1), Int(73, 1), Int(93, count)};
    for (const auto& [p, bulge] : points) {
        groups.push_back(Point(10, p.x, p.y));
        groups.push_back(Real(42, bulge));
    }
    groups.push_back(Int(97, 0));
    return groups;
}

DxfItemList SquareLoop(double x, double y, double size)
{
    return PolylineLoop({{{x, y}, 0}, {{x + size, y}, 0}, {{x + size, y + size}, 0}, {{x, y + size}, 0}}, 4);
}

DxfItemList Joined(std::initializer_list<DxfItemList> parts)
{
    DxfItemList all;
    for (const DxfItemList& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

void ExpectBox(const OdGeExtents3d& box, double minX, double minY, double maxX, double maxY)
{
    ASSERT_TRUE(box.isValidExtents());
    EXPECT_NEAR(box.minPoint().x, minX, 1e-3);
    EXPECT_NEAR(box.minPoint().y, minY, 1e-3);
    EXPECT_NEAR(box.maxPoint().x, maxX, 1e-3);
    EXPECT_NEAR(box.maxPoint().y, maxY, 1e-3);
}

// An edge loop: a line, a clockwise quarter arc below the X axis, half an
// ellipse and a spline back to the start.
DxfItemList EdgeLoop()
{
    return {Int(92, 1),         Int(93, 4),      Int(72, 1),    Point(10, 100, 0), Point(11, 110, 0), Int(72, 2),
            Point(10, 100, 0),  Real(40, 10),    Real(50, 0),   Real(51, 90),      Int(73, 0),        Int(72, 3),
            Point(10, 100, -5), Point(11, 0, 5), Real(40, 0.5), Real(50, 270),     Real(51, 90),      Int(73, 1),
            Int(72, 4),         Int(94, 1),      Int(73, 0),    Int(74, 0),        Int(95, 4),        Int(96, 2),
            Real(40, 0),        Real(40, 0),     Real(40, 1),   Real(40, 1),       Point(10, 100, 0), Point(10, 110, 0),
            Int(97, 0)};
}

// A square whose right side bulges out into a half circle (to x = 15).
DxfItemList BulgedSquareLoop()
{
    return PolylineLoop({{{0, 0}, 0}, {{10, 0}, 1}, {{10, 10}, 0}, {{0, 10}, 0}}, 4);
}

TEST(HatchGroups, ReadsPlacingPatternAndEveryKindOfLoop)
{
    HatchGroups hatch;
    ASSERT_TRUE(hatch.Read(HatchOf(2, Joined({BulgedSquareLoop(), EdgeLoop()}))));
    EXPECT_EQ(hatch.layer, OdString(u"Walls"));
    EXPECT_EQ(hatch.colour, 5);
    EXPECT_EQ(hatch.patternName, OdString(u"ANSI31"));
    EXPECT_FALSE(hatch.solid);
    EXPECT_EQ(hatch.patternType, 1);
    EXPECT_NEAR(hatch.patternAngle, std::acos(-1.0) / 6, 1e-12);
    EXPECT_EQ(hatch.patternScale, 2);
    EXPECT_EQ(hatch.elevation, 7.5);
    ASSERT_EQ(hatch.loops.size(), 2u);
    EXPECT_EQ(hatch.skippedLoops, 0);
    const auto outlines = hatch.Outlines(0.01);
    ASSERT_EQ(outlines.size(), 2u);
    double right = 0, lowest = 0;
    for (const OdGePoint2d& p : outlines[0])
        right = std::max(right, p.x);
    for (const OdGePoint2d& p : outlines[1])
        lowest = std::min(lowest, p.y);
    EXPECT_NEAR(right, 15, 0.01) << "the bulge";
    // The clockwise arc runs from (110, 0) down to (100, -10); the ellipse
    // of half height 2.5 about (100, -5) reaches no lower.
    EXPECT_NEAR(lowest, -10, 0.01);
    EXPECT_NEAR(outlines[1][2].x, 110, 1e-9);
    ExpectBox(hatch.WorldExtents(), 0, -10, 110, 10);
    EXPECT_EQ(hatch.WorldExtents().maxPoint().z, 7.5);
}

TEST(HatchGroups, LoopsThatDisagreeWithTheirCountsAreLeftOutAndTheRestKept)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case
    {
        const char* name;
        DxfItemList groups;
        std::size_t loops;
        int skipped;
    };
    const DxfItemList good = SquareLoop(0, 0, 10);
    const Case cases[] = {
        {"more vertices counted than given", HatchOf(2, Joined({PolylineLoop({{{0, 0}, 0}, {{5, 5}, 0}}, 5), good})), 1,
         1},
        {"fewer vertices counted than given",
         HatchOf(2, Joined({good, PolylineLoop({{{0, 0}, 0}, {{5, 5}, 0}, {{1, 6}, 0}}, 2)})), 1, 1},
        {"a coordinate that is no number",
         HatchOf(2, Joined({PolylineLoop({{{0, 0}, 0}, {{nan, 5}, 0}, {{1, 6}, 0}}, 3), good})), 1, 1},
        {"more loops counted than given", HatchOf(4, good), 1, 3},
        {"a vast loop count", HatchOf(std::int64_t(1) << 60, good), 1, 1000000},
        {"a negative loop count", HatchOf(-3, good), 0, 0},
        {"an unknown edge kind", HatchOf(2, Joined({{Int(92, 1), Int(93, 1), Int(72, 9), Real(40, 1)}, good})), 1, 1},
        {"an arc without its radius",
         HatchOf(2, Joined({{Int(92, 1), Int(93, 1), Int(72, 2), Point(10, 0, 0), Real(50, 0), Real(51, 90)}, good})),
         1, 1},
        {"a spline whose knots disagree",
         HatchOf(2, Joined({{Int(92, 1), Int(93, 1), Int(72, 4), Int(94, 3), Int(95, 99), Int(96, 2), Real(40, 0),
                             Point(10, 0, 0), Point(10, 1, 1)},
                            good})),
         1, 1},
        {"a vast edge count", HatchOf(1, {Int(92, 1), Int(93, std::int64_t(1) << 62), Int(72, 1), Point(10, 0, 0)}), 0,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatchGroups hatch;
        ASSERT_TRUE(hatch.Read(c.groups));
        EXPECT_EQ(hatch.loops.size(), c.loops);
        EXPECT_EQ(hatch.skippedLoops, c.skipped);
        if (c.loops == 1)
            ExpectBox(hatch.WorldExtents(), 0, 0, 10, 10);
        else
            EXPECT_FALSE(hatch.WorldExtents().isValidExtents());
    }
    HatchGroups notAHatch;
    EXPECT_FALSE(notAHatch.Read(SquareLoop(0, 0, 1)));
}

// The points of a hatch's outlines, in the drawing.
std::vector<std::vector<OdGePoint3d>> WorldOutlines(const HatchGroups& hatch)
{
    std::vector<std::vector<OdGePoint3d>> world;
    const OdGeMatrix3d toWorld = hatch.PlaneToWorld();
    for (const auto& outline : hatch.Outlines(0.0)) {
        world.emplace_back();
        for (const OdGePoint2d& p : outline)
            world.back().push_back(toWorld.transformPoint(OdGePoint3d(p.x, p.y, 0)));
    }
    return world;
}

// How far the farthest of `points` lies from the closed outline `outline`.
double FarthestFrom(const std::vector<OdGePoint3d>& points, const std::vector<OdGePoint3d>& outline)
{
    double farthest = 0;
    for (const OdGePoint3d& p : points) {
        double nearest = std::numeric_limits<double>::infinity();
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const OdGePoint3d& a = outline[i];
            const OdGeVector3d along = outline[(i + 1) % outline.size()] - a;
            const double length = along.dotProduct(along);
            const double t = length > 0 ? std::clamp((p - a).dotProduct(along) / length, 0.0, 1.0) : 0.0;
            nearest = std::min(nearest, p.distanceTo(a + along * t));
        }
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

const DxfItem* FirstAfter(const DxfItemList& groups, int after, int code)
{
    bool seen = false;
    for (const DxfItem& item : groups) {
        if (seen && item.code == code)
            return &item;
        seen = seen || item.code == after;
    }
    return nullptr;
}

// Every loop kind, a full circle filed without its direction flag, a
// pattern line and a seed point go where the transform takes the drawing:
// each point of the outlines lands where the transform takes it (a mirrored
// arc turning the other way), and so do the seed point and the pattern.
TEST(HatchGroups, ATransformTakesEveryLoopKindSeedPointsAndThePatternAlong)
{
    const DxfItemList circle{Int(92, 1),  Int(93, 1),  Int(72, 2),    Point(10, 50, 50),
                             Real(40, 5), Real(50, 0), Real(51, 360), Int(97, 0)};
    DxfItemList groups = HatchOf(3, Joined({BulgedSquareLoop(), EdgeLoop(), circle}));
    groups.resize(groups.size() - 2); // the pattern lines and seed points follow
    for (const DxfItem& item : {Int(78, 1), Real(53, 45), Real(43, 1), Real(44, 2), Real(45, -2), Real(46, 2),
                                Int(79, 2), Real(49, 3), Real(49, -1), Int(98, 1), Point(10, 5, 5)})
        groups.push_back(item);
    HatchGroups before;
    ASSERT_TRUE(before.Read(groups));
    const auto beforeWorld = WorldOutlines(before);
    const double pi = std::acos(-1.0);
    struct Case
    {
        const char* name;
        OdGeMatrix3d transform;
        double turn; // degrees the pattern turns through (mirrored: the axis it is mirrored about, doubled)
        bool mirrored;
        double scale;
    };
    OdGeMatrix3d mirrorX; // x -> -x
    mirrorX(0, 0) = -1;
    OdGeMatrix3d tilt = OdGeMatrix3d::rotation(pi / 2, OdGeVector3d(1, 0, 0), OdGePoint3d(0, 0, 3));
    const Case cases[] = {
        {"a move", OdGeMatrix3d::translation(OdGeVector3d(100, -50, 2)), 0, false, 1},
        {"a turn about a point", OdGeMatrix3d::rotation(pi / 6, OdGeVector3d(0, 0, 1), OdGePoint3d(20, 10, 0)), 30,
         false, 1},
        {"a scale", OdGeMatrix3d::scaling(2.5, OdGePoint3d(1, 1, 0)), 0, false, 2.5},
        {"a mirror", OdGeMatrix3d::translation(OdGeVector3d(30, 0, 0)) * mirrorX, 180, true, 1},
        {"a mirror, turned and scaled",
         OdGeMatrix3d::rotation(pi / 2, OdGeVector3d(0, 0, 1)) * OdGeMatrix3d::scaling(0.5) * mirrorX, 270, true, 0.5},
        {"a tilt out of the plane", tilt, 0, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DxfItemList moved = groups;
        ASSERT_TRUE(HatchGroups::Transform(moved, c.transform));
        HatchGroups after;
        ASSERT_TRUE(after.Read(moved));
        ASSERT_EQ(after.skippedLoops, 0);
        const auto afterWorld = WorldOutlines(after);
        ASSERT_EQ(afterWorld.size(), beforeWorld.size());
        for (std::size_t loop = 0; loop < afterWorld.size(); ++loop) {
            std::vector<OdGePoint3d> wanted;
            for (const OdGePoint3d& p : beforeWorld[loop])
                wanted.push_back(c.transform.transformPoint(p));
            // Both outlines are chords of the same curves a degree apart.
            const double tolerance = 0.01 * c.scale;
            EXPECT_LE(FarthestFrom(afterWorld[loop], wanted), tolerance) << "loop " << loop;
            EXPECT_LE(FarthestFrom(wanted, afterWorld[loop]), tolerance) << "loop " << loop;
        }
        // The seed point, the pattern line's point and offset, in the plane.
        const OdGeMatrix3d toWorld = after.PlaneToWorld();
        const DxfItem* seed = FirstAfter(moved, 98, 10);
        ASSERT_NE(seed, nullptr);
        EXPECT_LE(
            toWorld.transformPoint(OdGePoint3d(seed->x, seed->y, 0))
                .distanceTo(c.transform.transformPoint(before.PlaneToWorld().transformPoint(OdGePoint3d(5, 5, 0)))),
            1e-9);
        const DxfItem* baseX = FirstAfter(moved, 78, 43);
        const DxfItem* baseY = FirstAfter(moved, 78, 44);
        ASSERT_TRUE(baseX && baseY);
        EXPECT_LE(
            toWorld.transformPoint(OdGePoint3d(baseX->x, baseY->x, 0))
                .distanceTo(c.transform.transformPoint(before.PlaneToWorld().transformPoint(OdGePoint3d(1, 2, 0)))),
            1e-9);
        const DxfItem* dash = FirstAfter(moved, 79, 49);
        ASSERT_NE(dash, nullptr);
        EXPECT_NEAR(dash->x, 3 * c.scale, 1e-9);
        EXPECT_NEAR(after.patternScale, 2 * c.scale, 1e-9);
        const double angle = c.mirrored ? c.turn - 30 : 30 + c.turn;
        EXPECT_NEAR(std::remainder(after.patternAngle * 180 / pi - angle, 360), 0, 1e-9);
    }
    // A scale unlike along the axes would distort the arcs: refused, and the
    // groups stay as they were.
    DxfItemList stretched = groups;
    OdGeMatrix3d stretch;
    stretch(0, 0) = 2;
    EXPECT_FALSE(HatchGroups::Transform(stretched, stretch));
    EXPECT_EQ(stretched, groups);
}

class HatchInDrawing : public DrawingTest
{};

TEST_F(HatchInDrawing, AHatchReadFromAFileMeasuresItsLoops)
{
    const QByteArray dxf = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
                           "0\nHATCH\n100\nAcDbEntity\n8\n0\n62\n1\n100\nAcDbHatch\n10\n0\n20\n0\n30\n0\n"
                           "210\n0\n220\n0\n230\n1\n2\nSOLID\n70\n1\n71\n0\n91\n1\n92\n3\n72\n0\n73\n1\n93\n4\n"
                           "10\n100000\n20\n100000\n10\n100100\n20\n100000\n10\n100100\n20\n100100\n"
                           "10\n100000\n20\n100100\n97\n0\n75\n0\n76\n1\n98\n0\n0\nENDSEC\n0\nEOF\n";
    OdDbDatabasePtr db = readDxf(dxf);
    ASSERT_FALSE(db.isNull());
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
    std::vector<OdResult> results;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity());
        ASSERT_TRUE(OdDbProxyEntity::cast(entity).get());
        OdGeExtents3d box;
        results.push_back(entity->getGeomExtents(box));
        if (results.size() == 1)
            ExpectBox(box, 100000, 100000, 100100, 100100);
    }
    // A hatch whose loop disagrees with its count never gets this far: the
    // reader sends its file to recovery, which leaves it out.
    EXPECT_EQ(results, (std::vector<OdResult>{eOk}));
}

} // namespace

// The drafting aids on picked points: the snap grid, ortho and polar
// tracking, first as the rules that place a point, then through the input
// engine's own picks (synthetic clicks in the view of a waiting request).
#include "InputHarness.h"

#include "input/DraftingAids.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <cmath>
#include <map>
#include <numbers>
#include <string>

namespace {

TEST(DraftingAidRules, TheGridTakesAPointToItsNearestCrossingExactly)
{
    DraftingAids aids;
    aids.snapUnit = OdGePoint2d(10, 10);
    const struct
    {
        OdGePoint2d base, unit, picked, expected;
    } cases[] = {
        {{0, 0}, {10, 10}, {33.4, 47.2}, {30, 50}},
        {{0, 0}, {10, 10}, {-33.4, -47.2}, {-30, -50}},
        {{5, 5}, {10, 10}, {33.4, 47.2}, {35, 45}},
        {{0, 0}, {0.25, 2}, {1.13, 2.9}, {1.25, 2}},
    };
    for (const auto& c : cases) {
        aids.snapBase = c.base;
        aids.snapUnit = c.unit;
        const OdGePoint3d snapped = SnapToGrid(OdGePoint3d(c.picked.x, c.picked.y, 0), aids);
        EXPECT_EQ(snapped.x, c.expected.x) << c.picked.x;
        EXPECT_EQ(snapped.y, c.expected.y) << c.picked.y;
    }
    // A grid turned by a right angle about its base: its crossings still lie
    // a unit apart each way (to rounding).
    aids.snapBase = OdGePoint2d(0, 0);
    aids.snapUnit = OdGePoint2d(10, 5);
    aids.snapAngle = std::numbers::pi / 2;
    const OdGePoint3d turned = SnapToGrid(OdGePoint3d(-4, 12, 0), aids);
    EXPECT_NEAR(turned.x, -5, 1e-9);
    EXPECT_NEAR(turned.y, 10, 1e-9);
    // A unit of nothing leaves the point alone.
    aids.snapUnit = OdGePoint2d(0, 10);
    EXPECT_EQ(SnapToGrid(OdGePoint3d(3, 4, 0), aids), OdGePoint3d(3, 4, 0));
}

TEST(DraftingAidRules, OrthoKeepsTheBasesCoordinateAcrossTheNearerAxis)
{
    const OdGePoint3d base(7.3, -2.1, 0);
    EXPECT_EQ(OrthoPoint(OdGePoint3d(57.9, 11.0, 0), base, 0.0), OdGePoint3d(57.9, -2.1, 0));
    EXPECT_EQ(OrthoPoint(OdGePoint3d(20.0, -60.0, 0), base, 0.0), OdGePoint3d(7.3, -60.0, 0));
    // Along a grid turned 45 degrees: the point moves onto the turned axis.
    const OdGePoint3d turned = OrthoPoint(OdGePoint3d(10, 8, 0), OdGePoint3d(0, 0, 0), std::numbers::pi / 4);
    EXPECT_NEAR(turned.x, 9, 1e-9);
    EXPECT_NEAR(turned.y, 9, 1e-9);
}

TEST(DraftingAidRules, TheIsometricGridTakesAPointToItsNearestCrossing)
{
    // Columns 10 * root 3 / 2 apart, points 5 apart in height, a column's
    // points at odd or even fives by the column's parity.
    DraftingAids aids;
    aids.isometric = true;
    aids.snapUnit = OdGePoint2d(3, 10); // the X plays no part
    const double across = 10 * std::sqrt(3.0) / 2;
    const struct
    {
        OdGePoint2d base, picked;
        double column, height;
    } cases[] = {
        {{0, 0}, {0.4, 0.3}, 0, 0}, {{0, 0}, {8, 9}, 1, 5}, // the nearest row of its column has the wrong parity
        {{0, 0}, {4.3, 2.6}, 1, 5},                         // nearer the next column's point than its own column's
        {{0, 0}, {0, 7}, 0, 10},    {{0, 0}, {-13, -26}, -1, -25}, {{5, 5}, {5.4, 5.3}, 0, 5},
    };
    for (const auto& c : cases) {
        aids.snapBase = c.base;
        const OdGePoint3d snapped = SnapToIsometricGrid(OdGePoint3d(c.picked.x, c.picked.y, 0), aids);
        EXPECT_DOUBLE_EQ(snapped.x, c.base.x + c.column * across) << c.picked.x << "," << c.picked.y;
        EXPECT_EQ(snapped.y, c.height) << c.picked.x << "," << c.picked.y;
    }
}

TEST(DraftingAidRules, IsometricOrthoRunsAlongThePlanesAxes)
{
    DraftingAids aids;
    aids.isometric = true;
    const double root3 = std::sqrt(3.0);
    const struct
    {
        int pair;
        OdGePoint3d base, picked;
        double step;
        OdGePoint3d expected;
    } cases[] = {
        // Top: 30 and 150 degrees; the foot on the nearer one.
        {1, {0, 0, 0}, {20, 13, 0}, 0, {(20 * root3 / 2 + 6.5) * root3 / 2, (20 * root3 / 2 + 6.5) / 2, 0}},
        {1, {0, 0, 0}, {-20, 13, 0}, 0, {-(20 * root3 / 2 + 6.5) * root3 / 2, (20 * root3 / 2 + 6.5) / 2, 0}},
        // On the grid: a whole unit along the axis.
        {1, {0, 0, 0}, {20, 13, 0}, 10, {10 * root3, 10, 0}},
        // Left: 90 and 150; right: 90 and 30. Up the vertical the X is the base's.
        {0, {2, 3, 0}, {4, 40, 0}, 0, {2, 40, 0}},
        {0, {2, 3, 0}, {4, 40, 0}, 10, {2, 43, 0}},
        {2, {0, 0, 0}, {30, 16, 0}, 10, {30 * root3 / 2, 30 / 2.0, 0}},
        {2, {0, 0, 0}, {-30, 16, 0}, 10, {-20 * root3 / 2, -20 / 2.0, 0}},
    };
    for (const auto& c : cases) {
        aids.isoPair = c.pair;
        const OdGePoint3d placed = IsometricOrthoPoint(c.picked, c.base, aids, c.step);
        EXPECT_NEAR(placed.x, c.expected.x, 1e-9) << "plane " << c.pair << " from " << c.picked.x << "," << c.picked.y;
        EXPECT_NEAR(placed.y, c.expected.y, 1e-9) << "plane " << c.pair << " from " << c.picked.x << "," << c.picked.y;
        // On the grid the heights are whole halves of a unit, exactly.
        if (c.step > 0) {
            EXPECT_EQ(placed.y, c.expected.y) << "plane " << c.pair;
        }
        if (c.expected.x == c.base.x) {
            EXPECT_EQ(placed.x, c.base.x);
        }
    }
}

TEST(DraftingAidRules, PolarTrackingTakesThePointOntoANearPolarAngle)
{
    DraftingAids aids;
    aids.polar = true;
    aids.polarIncrement = std::numbers::pi / 4;
    const OdGePoint3d base(1, 1, 0);
    // Near the horizontal: exactly on it.
    std::optional<PolarAlignment> found = PolarPoint(OdGePoint3d(41, 1.5, 0), base, aids, 1.0);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->point, OdGePoint3d(41, 1, 0));
    EXPECT_EQ(found->direction, OdGeVector3d(1, 0, 0));
    // Near 45 degrees: the foot on the diagonal.
    found = PolarPoint(OdGePoint3d(11, 11.4, 0), base, aids, 1.0);
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->point.x, 11.2, 1e-9);
    EXPECT_NEAR(found->point.y, 11.2, 1e-9);
    // Beyond the reach: none.
    EXPECT_FALSE(PolarPoint(OdGePoint3d(41, 4, 0), base, aids, 1.0));
    // An additional angle of its own, and polar snap in steps of 5.
    aids.polarIncrement = std::numbers::pi / 2;
    aids.polarExtra = {std::numbers::pi / 6};
    aids.polarSnap = true;
    aids.polarDistance = 5;
    found = PolarPoint(
        OdGePoint3d(1 + 12 * std::cos(std::numbers::pi / 6), 1 + 12 * std::sin(std::numbers::pi / 6) + 0.2, 0), base,
        aids, 1.0);
    ASSERT_TRUE(found);
    EXPECT_NEAR(found->point.distanceTo(base), 10, 1e-9);
    // Ortho wins over the grid's own rounding, from the grid point.
    DraftingAids both;
    both.ortho = both.gridSnap = true;
    both.snapUnit = OdGePoint2d(10, 10);
    const std::optional<AidedPoint> aided = AidPickedPoint(OdGePoint3d(33, 4, 0), &base, both, 1.0);
    ASSERT_TRUE(aided);
    EXPECT_EQ(aided->point, OdGePoint3d(30, 1, 0));
}

// The variables the aids read, as the program's dictionary holds them; the
// harness's dictionary has none of them, so the fixture enters them with
// plain storage for its own time.
std::map<std::u16string, OdResBufPtr>& AidVariables()
{
    static std::map<std::u16string, OdResBufPtr> store;
    return store;
}

OdResBufPtr CopyOf(const OdResBuf* value)
{
    switch (value->restype()) {
    case OdResBuf::kRtPoint:
        return OdResBuf::newRb(OdResBuf::kRtPoint, value->getPoint2d());
    case OdResBuf::kRtDouble:
        return OdResBuf::newRb(OdResBuf::kRtDouble, value->getDouble());
    default:
        return OdResBuf::newRb(OdResBuf::kRtInt16, value->getInt16());
    }
}

#define AID_VARIABLE(NAME)                                                                                             \
    {                                                                                                                  \
        u## #NAME, [](const OdDbDatabase*) { return CopyOf(AidVariables()[u## #NAME].get()); },                        \
            [](OdDbDatabase*, const OdResBuf* value) { AidVariables()[u## #NAME] = CopyOf(value); }                    \
    }

class DraftingAidsEngine : public InputHarness
{
protected:
    DraftingAidsEngine()
    {
        AidVariables() = {{u"ORTHOMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0))},
                          {u"SNAPMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0))},
                          {u"SNAPUNIT", OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(10, 10))},
                          {u"SNAPBASE", OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(0, 0))},
                          {u"SNAPANG", OdResBuf::newRb(OdResBuf::kRtDouble, 0.0)},
                          {u"DYNASNAP", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(63))},
                          {u"POLARANG", OdResBuf::newRb(OdResBuf::kRtDouble, 90.0)}};
        struct Entry
        {
            const char16_t* name;
            OdSysVarInfo::Getter getter;
            OdSysVarInfo::Setter setter;
        };
        const Entry entries[] = {AID_VARIABLE(ORTHOMODE), AID_VARIABLE(SNAPMODE), AID_VARIABLE(SNAPUNIT),
                                 AID_VARIABLE(SNAPBASE),  AID_VARIABLE(SNAPANG),  AID_VARIABLE(DYNASNAP),
                                 AID_VARIABLE(POLARANG)};
        dictionary = odrxSysVarDictionary();
        if (dictionary.isNull())
            dictionary = odrxCreateSysVarDictionary();
        for (const Entry& e : entries) {
            OdSysVarInfoPtr info = OdRxObjectImpl<OdSysVarInfo>::createObject();
            info->getter = e.getter;
            info->setter = e.setter;
            dictionary->putAt(OdString(e.name), info);
        }
    }
    ~DraftingAidsEngine() override
    {
        for (const auto& [name, value] : AidVariables())
            dictionary->remove(OdString(name));
    }
    void SetVariable(const char16_t* name, const OdResBufPtr& value)
    {
        OdSysVarInfoPtr entry = OdSysVarInfo::cast(dictionary->getAt(OdString(name)).get());
        ASSERT_FALSE(entry.isNull());
        entry->setter(database, value.get());
    }
    OdRxDictionaryPtr dictionary;
    // A point request's answer to a click at (x, y) of the view, from `base`
    // when one is given.
    OdGePoint3d Picked(int x, int y, const OdGePoint3d* base)
    {
        PickDuringWait(x, y);
        OdGePoint3d point;
        EXPECT_EQ(engine->RequestPoint(CZrString(u"P"), &point, {.basePoint = base, .rubberBand = base != nullptr}),
                  OdRoadResult::kNormal);
        return point;
    }
    OdGePoint3d Under(int x, int y) { return engine->GetActiveView()->ScreenToWorld(QPointF(x, y)); }
};

TEST_F(DraftingAidsEngine, OrthoSnapAndPolarPlaceTheClickedPointOfARequest)
{
    // Ortho: from the base, the click ends exactly on the horizontal or vertical.
    SetVariable(u"ORTHOMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1)));
    const OdGePoint3d a = Under(600, 280), b = Under(430, 40), base = Under(400, 300);
    OdGePoint3d point = Picked(600, 280, &base);
    EXPECT_EQ(point.x, a.x);
    EXPECT_EQ(point.y, base.y);
    point = Picked(430, 40, &base);
    EXPECT_EQ(point.x, base.x);
    EXPECT_EQ(point.y, b.y);
    // Without a base point there is no rubber band to square.
    EXPECT_EQ(Picked(600, 280, nullptr), a);
    // A distance typed along the rubber band follows it too.
    hook.actions.push_back([this] {
        QTest::mouseMove(&view, QPoint(600, 290));
        TypeDuringWaitNow(u"50");
    });
    EXPECT_EQ(engine->RequestPoint(CZrString(u"P"), &point, {.basePoint = &base, .rubberBand = true}),
              OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(base.x + 50, base.y, base.z));
    SetVariable(u"ORTHOMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0)));

    // Snap: every picked point lies on the grid; a typed one stays as typed.
    SetVariable(u"SNAPUNIT", OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(0.5, 0.5)));
    SetVariable(u"SNAPMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(1)));
    point = Picked(517, 233, nullptr);
    const OdGePoint3d under = Under(517, 233);
    EXPECT_EQ(point.x, std::round(under.x * 2) / 2);
    EXPECT_EQ(point.y, std::round(under.y * 2) / 2);
    Queue({Text(u"1.3,2.7")});
    EXPECT_EQ(engine->RequestPoint(CZrString(u"P"), &point, {}), OdRoadResult::kNormal);
    EXPECT_EQ(point, OdGePoint3d(1.3, 2.7, 0));
    SetVariable(u"SNAPMODE", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0)));

    // Polar tracking (on by default): a click a pixel off the vertical
    // through the base is on it; one far off is left where it is.
    point = Picked(401, 100, &base);
    EXPECT_EQ(point.x, base.x);
    EXPECT_EQ(Picked(470, 100, &base), Under(470, 100));
}

} // namespace

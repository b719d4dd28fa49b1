// The point conversions every point argument goes through.
#include "automation/objects/PointConversions.h"

#include <gtest/gtest.h>

namespace {

// Checks how point arguments are read from texts, arrays and references, and how points are
// written back as arrays. The helper builds an array of doubles at a chosen lower bound, and the
// tests pass it to the lenient single-point reader, the strict one and the list reader. The
// lenient reader fills absent coordinates with 0, the strict one reports a bad index, and the list
// reader takes whole triples. The last test repeats the array cases at both ends of the 32-bit
// index range.
CComVariant Array(std::initializer_list<double> values, int32_t lower = 0)
{
    VARIANT v;
    v.vt = VT_ARRAY | VT_R8;
    v.parray = SafeArrayCreateVector(VT_R8, lower, uint32_t(values.size()));
    // Counted in 64 bits: an array may end at the top of the index range.
    int64_t next = lower;
    for (double value : values) {
        // The cast happens before the step up: with lower INT32_MAX - 2 and three values the last
        // index is INT32_MAX, and only the 64-bit counter goes one past it.
        int32_t index = int32_t(next++);
        SafeArrayPutElement(v.parray, &index, &value);
    }
    // The variant takes its own copy of the array, so the raw one must be cleared afterwards or it
    // would leak.
    CComVariant owned(v);
    VariantClear(&v);
    return owned;
}

struct TextCase
{
    const char16_t* text;
    HRESULT hr;
    // Expected for refused texts too: a refusal still sets the point to the origin.
    OdGePoint3d point;
};

TEST(PointConversions, TextTakesLeadingTokensOnly)
{
    // An empty token keeps its place as 0, a fourth token is ignored and letters after a number
    // are dropped. A lone "-" counts as 0, while a text that starts with letters is refused.
    const TextCase cases[] = {
        {u"1,2,3", S_OK, {1, 2, 3}},       {u"4 , 5", S_OK, {4, 5, 0}},    {u"7", S_OK, {7, 0, 0}},
        {u"1,,3", S_OK, {1, 0, 0}},        {u"1,2,3,4", S_OK, {1, 2, 3}},  {u"2.5mm,1", S_OK, {2.5, 1, 0}},
        {u"abc", E_INVALIDARG, {0, 0, 0}}, {u"", E_INVALIDARG, {0, 0, 0}}, {u"-", S_OK, {0, 0, 0}},
    };
    for (const TextCase& c : cases) {
        // Starts at 9,9,9 so that an expected 0 proves the conversion wrote it, on failure as
        // well.
        OdGePoint3d point(9, 9, 9);
        EXPECT_EQ(PointFromVariant(CComVariant(c.text), &point), c.hr) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(point, c.point) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(PointConversions, ArraysAreReadFromTheirLowerBound)
{
    OdGePoint3d point;
    EXPECT_EQ(PointFromVariant(Array({1, 2}), &point), S_OK);
    EXPECT_EQ(point, OdGePoint3d(1, 2, 0));
    // The indexes here are 1 to 3; a reader that began at 0 would miss the first value.
    EXPECT_EQ(PointFromVariant(Array({5, 6, 7}, 1), &point), S_OK);
    EXPECT_EQ(point, OdGePoint3d(5, 6, 7));

    // Two by two gives four doubles, enough for a point, yet the second dimension alone makes the
    // array unacceptable.
    const SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
    VARIANT square;
    square.vt = VT_ARRAY | VT_R8;
    square.parray = SafeArrayCreate(VT_R8, 2, bounds);
    EXPECT_EQ(PointFromVariant(square, &point), E_INVALIDARG);
    VariantClear(&square);

    // An empty variant means the origin, but an omitted argument is an error.
    EXPECT_EQ(PointFromVariant(CComVariant(), &point), S_OK);
    EXPECT_EQ(point, OdGePoint3d(0, 0, 0));
    EXPECT_EQ(PointFromVariant(CComVariant::Missing(), &point), E_INVALIDARG);
}

TEST(PointConversions, ReferencesAreFollowedAtMostFourLevels)
{
    CComVariant text(u"1,2");
    VARIANT levels[6];
    // Entry i is i + 1 references away from the text: levels[3] needs four steps, levels[4] five.
    // The entries only borrow what they point to, so none is cleared.
    for (int i = 0; i < 6; ++i) {
        levels[i].vt = VT_VARIANT | VT_BYREF;
        levels[i].pvarVal = i == 0 ? static_cast<VARIANT*>(&text) : &levels[i - 1];
    }
    OdGePoint3d point;
    EXPECT_EQ(PointFromVariant(levels[1], &point), S_OK) << "two references";
    EXPECT_EQ(point, OdGePoint3d(1, 2, 0));
    EXPECT_EQ(PointFromVariant(levels[3], &point), S_OK) << "four references";
    EXPECT_EQ(PointFromVariant(levels[4], &point), E_INVALIDARG) << "a fifth reference is refused";
}

TEST(PointConversions, StrictConversionsAndResults)
{
    double x = 0, y = 0, z = 99;
    // The strict reader does not pad: indexes 0 and 1 are stored, then index 2 fails and z keeps
    // its 99.
    EXPECT_EQ(Point3dFromDoubleArray(Array({1, 2}), &x, &y, &z), DISP_E_BADINDEX);
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(z, 99) << "coordinates after the failing read stay untouched";

    VARIANT result;
    ASSERT_EQ(DoubleArrayFromPoint3d(1, 2, 3, &result), S_OK);
    int32_t lower = -1, upper = -1;
    SafeArrayGetLBound(result.parray, 1, &lower);
    SafeArrayGetUBound(result.parray, 1, &upper);
    EXPECT_EQ(result.vt, VT_ARRAY | VT_R8);
    EXPECT_EQ(SafeArrayGetDim(result.parray), 1u);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 2);
    // The array in the result belongs to the caller, who has to clear it.
    VariantClear(&result);

    // The old point shows that a successful read replaces the list instead of adding to it.
    std::vector<OdGePoint3d> points{OdGePoint3d(9, 9, 9)};
    // Seven values make two triples; the left-over 1.75 is dropped without an error.
    EXPECT_EQ(PointListFromDoubleArray(Array({1, 2, 3, 4, 5, 6, 1.75}), &points), S_OK);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], OdGePoint3d(4, 5, 6));
    CComVariant integers(int32_t(3));
    EXPECT_EQ(PointListFromDoubleArray(integers, &points), E_INVALIDARG);
    EXPECT_EQ(points.size(), 2u) << "a refused list leaves the old one";
}

} // namespace

namespace {

// Bounds near the ends of the 32-bit range: the indexes read must not wrap
// round. A single point whose three indexes would pass the largest is refused;
// a list reads what lies between its bounds.
TEST(PointConversions, BoundsAtTheEndsOfTheRangeDoNotWrapRound)
{
    OdGePoint3d point(9, 9, 9);
    // The third index would be INT32_MAX + 1; one place lower, the three indexes end exactly at
    // INT32_MAX and the read succeeds.
    EXPECT_EQ(PointFromVariant(Array({1, 2, 3}, INT32_MAX - 1), &point), E_INVALIDARG);
    EXPECT_EQ(PointFromVariant(Array({1, 2, 3}, INT32_MAX - 2), &point), S_OK);
    EXPECT_EQ(point, OdGePoint3d(1, 2, 3));

    std::vector<OdGePoint3d> points;
    // The second triple ends at INT32_MAX, so a 32-bit index stepped past it would overflow before
    // the loop could stop.
    EXPECT_EQ(PointListFromDoubleArray(Array({1, 2, 3, 4, 5, 6}, INT32_MAX - 5), &points), S_OK);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], OdGePoint3d(4, 5, 6));
    EXPECT_EQ(PointListFromDoubleArray(Array({1, 2, 3}, INT32_MIN), &points), S_OK);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], OdGePoint3d(1, 2, 3));
}

} // namespace

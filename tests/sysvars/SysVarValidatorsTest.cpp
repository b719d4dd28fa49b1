/*
 * Pins the value rules for system variables by calling each predicate directly with values on,
 * just inside and just outside its limits. Short ranges run as a parameterised table, while the
 * other rules are plain tests that share no state. Only the folder rule touches the disk, through
 * a temporary folder and file that go away when the test ends.
 */
#include "sysvars/SysVarValidators.h"

#include "platform/drawing/OdString.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace sysvar_rules;

namespace {

struct ShortRange
{
    // The order matters to the brace initialisers below: {-100, 100, -101, false} says that -101
    // is refused by the range -100 to 100.
    short lo, hi, value;
    bool accepted;
};

class ShortRangeTest : public ::testing::TestWithParam<ShortRange>
{};

TEST_P(ShortRangeTest, BoundsBelongToTheRange)
{
    const ShortRange c = GetParam();
    EXPECT_EQ(IsInRange<short>(c.value, c.lo, c.hi), c.accepted) << c.value << " in [" << c.lo << ", " << c.hi << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortRangeTest,
                         ::testing::Values(ShortRange{0, 0, 0, true}, ShortRange{0, 0, 1, false},
                                           ShortRange{0, 0, -1, false}, ShortRange{-100, 100, -100, true},
                                           ShortRange{-100, 100, 100, true}, ShortRange{-100, 100, -101, false},
                                           ShortRange{-100, 100, 101, false}, ShortRange{-3, 3, -3, true},
                                           ShortRange{0, 32767, 32767, true}, ShortRange{0, 32767, -32768, false},
                                           ShortRange{0, 50, 51, false}));

TEST(SysVarRules, LongRangeComparesIn32Bits)
{
    // Cut to 16 bits, the upper bound 16777215 would become -1 and lie below the lower one, so
    // even this value would be refused.
    EXPECT_TRUE(IsInRange<std::int32_t>(16777215, 0, 16777215));
    EXPECT_FALSE(IsInRange<std::int32_t>(16777216, 0, 16777215));
    EXPECT_FALSE(IsInRange<std::int32_t>(-1, 0, 16777215));
}

TEST(SysVarRules, DoubleRangesRefuseNaN)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(IsInRange(0.1, 0.1, 1.0));
    EXPECT_TRUE(IsInRange(1.0, 0.1, 1.0));
    EXPECT_FALSE(IsInRange(0.09, 0.1, 1.0));
    EXPECT_FALSE(IsInRange(1.01, 0.1, 1.0));
    EXPECT_TRUE(IsInRange(0.25, 0.25, 4.0));
    EXPECT_FALSE(IsInRange(0.2499, 0.25, 4.0));
    EXPECT_FALSE(IsInRange(4.0001, 0.25, 4.0));
    // NaN compares false with both bounds, so a rule written as "refuse when below or above" would
    // let it through.
    EXPECT_FALSE(IsInRange(nan, 0.25, 4.0));
    EXPECT_FALSE(IsInRange(std::numeric_limits<double>::infinity(), 0.0, 360.0));
}

TEST(SysVarRules, NonNegative)
{
    EXPECT_TRUE(IsNonNegative<short>(0));
    EXPECT_FALSE(IsNonNegative<short>(-1));
    EXPECT_TRUE(IsNonNegative(0.0));
    // Negative zero compares equal to zero, so a rule that looked at the sign bit would wrongly
    // refuse it.
    EXPECT_TRUE(IsNonNegative(-0.0));
    EXPECT_FALSE(IsNonNegative(-0.5));
    EXPECT_FALSE(IsNonNegative(std::numeric_limits<double>::quiet_NaN()));
}

TEST(SysVarRules, BooleanAcceptsOnlyZeroAndOne)
{
    EXPECT_TRUE(IsBoolean(true));
    EXPECT_TRUE(IsBoolean(false));
    EXPECT_TRUE(IsBoolean(0));
    EXPECT_TRUE(IsBoolean(1));
    EXPECT_FALSE(IsBoolean(2));
    EXPECT_FALSE(IsBoolean(-1));
    // The low byte of 256 is zero, so narrowing the argument to 8 bits would make it pass as
    // false.
    EXPECT_FALSE(IsBoolean(256));
}

TEST(SysVarRules, AcisVersions)
{
    for (short v : {15, 18, 20, 21, 30, 31, 40, 50, 60, 70})
        EXPECT_TRUE(IsValidAcisVersion(v)) << v;
    // 16, 17 and 19 lie between accepted versions, which shows that the rule is a list and not a
    // range.
    for (short v : {0, 16, 17, 19, 22, 29, 32, 71})
        EXPECT_FALSE(IsValidAcisVersion(v)) << v;
}

TEST(SysVarRules, LineWeights)
{
    for (std::int32_t v : {0,  5,  9,  13,  15,  18,  20,  25,  30,  35,  40, 50, 53, 60,
                           70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3})
        EXPECT_TRUE(IsValidLineWeightValue(v)) << v;
    for (std::int32_t v : {1, 2, 3, 4, 24, 212, -4, 1000})
        EXPECT_FALSE(IsValidLineWeightValue(v)) << v;
}

TEST(SysVarRules, FolderMustExistAndBeAFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QTemporaryFile file(dir.path() + QStringLiteral("/plainXXXXXX"));
    // The file gets its name only when opened. Before that fileName() is empty, and the empty path
    // is accepted as a folder.
    ASSERT_TRUE(file.open());

    EXPECT_TRUE(IsValidFolder(OdString(dir.path())));
    EXPECT_FALSE(IsValidFolder(OdString(file.fileName())));
    EXPECT_FALSE(IsValidFolder(OdString(dir.path() + QStringLiteral("/missing"))));
    // The empty path names the working folder.
    EXPECT_TRUE(IsValidFolder(OdString()));
}

} // namespace

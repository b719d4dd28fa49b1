/*
 * Checks how a result buffer of any kind is read as an int. Whole numbers and truth values keep
 * their value, reals are cut and limited to the int range, and values without a number give the
 * caller's fallback. A table pairs each buffer with the expected answer, and a null buffer is
 * tried at the end.
 */
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/VariableValueAsInt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

OdResBufPtr Int8(std::int8_t value)
{
    OdResBufPtr rb = OdResBuf::newRb(280);
    rb->setInt8(value);
    return rb;
}

TEST(VariableValueAsInt, EveryNumberKindReadsAsItsWholeNumberAndAnythingElseAsTheFallback)
{
    // Differs from the expected numbers below, so a fallback cannot pass for a value that was
    // read.
    constexpr int kFallback = -77;
    struct Case
    {
        const char* what;
        OdResBufPtr value;
        int expected;
    };
    // -2.75 becomes -2 and not -3. 1e300 stops at the largest int, since a plain cast out of range
    // is undefined in C++. Text gives the fallback even when it spells a number.
    const Case cases[] = {
        {"16-bit", OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(-12)), -12},
        {"32-bit", OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(70000)), 70000},
        {"8-bit keeps its number", Int8(-5), -5},
        {"truth value", OdResBuf::newRb(290, true), 1},
        {"real cut toward zero", OdResBuf::newRb(OdResBuf::kRtDouble, -2.75), -2},
        {"real beyond the integers", OdResBuf::newRb(OdResBuf::kRtDouble, 1e300), std::numeric_limits<int>::max()},
        {"real that is no number", OdResBuf::newRb(OdResBuf::kRtDouble, std::nan("")), kFallback},
        {"text", OdResBuf::newRb(OdResBuf::kRtString, OdString(u"12")), kFallback},
        {"point", OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3)), kFallback},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariableValueAsInt(c.value.get(), kFallback), c.expected) << c.what;
    EXPECT_EQ(VariableValueAsInt(nullptr, kFallback), kFallback) << "no value";
}

} // namespace

/*
 * Pins down how a variant looks from outside: the type code each constructor gives, the
 * conversions that work, the ones that throw, and the buffers it hands out. Conversions go by the
 * stored type code and, for integers, by the range of the target. The first three tests are mostly
 * lists of cases, and the last one changes a returned buffer to show that the variant does not
 * share it.
 */
#include "platform/kernel/CZrResBufVariant.h"

#include "platform/drawing/OdError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Names the target type outright, so the conversion under test does not depend on the expression
// around it.
template <class T>
T as(const CZrResBufVariant& v)
{
    return static_cast<T>(v);
}

TEST(CZrResBufVariant, EachKindHasItsTypeCode)
{
    OdDbDate date;
    date.setJulianDay(2460000);
    date.setMsecsPastMidnight(1234);
    // The code alone does not identify the kind: short, bool, code page, line weight and proxy
    // image share 5003, a date has the same 5001 as a double, and a vector has the 5009 of a 3D
    // point.
    const std::pair<CZrResBufVariant, int> cases[] = {
        {CZrResBufVariant(short(-3)), 5003},
        {CZrResBufVariant(int32_t(70000)), 5010},
        {CZrResBufVariant(uint32_t(0xFFFFFFFFu)), 5010},
        {CZrResBufVariant(2.5), 5001},
        {CZrResBufVariant(true), 5003},
        {CZrResBufVariant(static_cast<signed char>(-7)), 280},
        {CZrResBufVariant(OdString(u"text")), 5005},
        {CZrResBufVariant(OdGePoint2d(1, 2)), 5002},
        {CZrResBufVariant(OdGePoint3d(1, 2, 3)), 5009},
        {CZrResBufVariant(OdGeVector3d(0, 0, 1)), 5009},
        {CZrResBufVariant(OdDbObjectId()), 330},
        {CZrResBufVariant(CP_UTF8), 5003},
        {CZrResBufVariant(OdTimeStamp(date)), 5001},
        {CZrResBufVariant(OdDb::LineWeight(-1)), 5003},
        {CZrResBufVariant(OdDb::ProxyImage(2)), 5003},
        {CZrResBufVariant(), OdResBuf::kRtNone},
    };
    for (const auto& [variant, code] : cases)
        EXPECT_EQ(variant.restype(), code);
}

TEST(CZrResBufVariant, ConversionsAcceptRelatedCodes)
{
    EXPECT_EQ(as<short>(CZrResBufVariant(int32_t(123))), 123);
    EXPECT_EQ(as<int32_t>(CZrResBufVariant(short(-5))), -5);
    EXPECT_EQ(as<uint32_t>(CZrResBufVariant(uint32_t(0xFFFFFFFFu))), 0xFFFFFFFFu) << "same bits";
    // The unsigned value keeps its 32 bits, and all ones read as signed give -1.
    EXPECT_EQ(as<int32_t>(CZrResBufVariant(uint32_t(0xFFFFFFFFu))), -1);
    // Any non-zero integer counts as true, not just 1.
    EXPECT_TRUE(as<bool>(CZrResBufVariant(int32_t(2))));
    EXPECT_FALSE(as<bool>(CZrResBufVariant(false)));
    EXPECT_EQ(as<signed char>(CZrResBufVariant(short(100))), 100);
    EXPECT_EQ(as<OdDb::LineWeight>(CZrResBufVariant(short(-3))), OdDb::LineWeight(-3));

    OdResBufPtr boolBuffer = OdResBuf::newRb(290, true);
    EXPECT_EQ(as<short>(CZrResBufVariant(boolBuffer, nullptr)), 1) << "290 counts as an integer";
    // Angle and orientation buffers hold reals too, so they convert like an ordinary double.
    EXPECT_EQ(as<double>(CZrResBufVariant(OdResBuf::newRb(OdResBuf::kRtAngle, 0.5), nullptr)), 0.5);
    EXPECT_EQ(as<double>(CZrResBufVariant(OdResBuf::newRb(OdResBuf::kRtOrient, 0.25), nullptr)), 0.25);

    // Going from 3D to 2D drops z, and going back up fills it with 0.
    const OdGePoint2d flat = as<OdGePoint2d>(CZrResBufVariant(OdGePoint3d(1, 2, 3)));
    EXPECT_EQ(flat.x, 1);
    EXPECT_EQ(flat.y, 2);
    const OdGePoint3d raised = as<OdGePoint3d>(CZrResBufVariant(OdGePoint2d(4, 5)));
    EXPECT_EQ(raised.z, 0);
    EXPECT_EQ(as<OdGeVector3d>(CZrResBufVariant(OdGePoint3d(0, 0, 1))).z, 1);
}

TEST(CZrResBufVariant, WrongKindOrRangeThrowsInvalidInput)
{
    // Integers convert to each other only within range: 123 fits a short in the test above, but
    // 40000 is past 32767, and 200 is past the 127 of a signed char. Nothing is parsed or widened
    // across kinds, so the text "12" is no integer and the integer 1 is no real. Each conversion
    // is wrapped in a function so that it throws inside the loop's try block.
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"empty to int", [] { (void)as<int32_t>(CZrResBufVariant()); }},
        {"empty to string", [] { (void)as<OdString>(CZrResBufVariant()); }},
        {"empty to point", [] { (void)as<OdGePoint3d>(CZrResBufVariant()); }},
        {"null buffer taken over", [] { (void)as<double>(CZrResBufVariant(OdResBufPtr(), nullptr)); }},
        {"string to int", [] { (void)as<int32_t>(CZrResBufVariant(OdString(u"12"))); }},
        {"real to int", [] { (void)as<short>(CZrResBufVariant(1.0)); }},
        {"int to real", [] { (void)as<double>(CZrResBufVariant(int32_t(1))); }},
        {"int to string", [] { (void)as<OdString>(CZrResBufVariant(int32_t(1))); }},
        {"point to real", [] { (void)as<double>(CZrResBufVariant(OdGePoint2d(1, 1))); }},
        {"real to point", [] { (void)as<OdGePoint2d>(CZrResBufVariant(1.0)); }},
        {"int to id", [] { (void)as<OdDbObjectId>(CZrResBufVariant(int32_t(1))); }},
        {"int32 beyond short", [] { (void)as<short>(CZrResBufVariant(int32_t(40000))); }},
        {"short beyond signed char", [] { (void)as<signed char>(CZrResBufVariant(short(200))); }},
        {"int to date", [] { (void)as<OdDbDate>(CZrResBufVariant(int32_t(2))); }},
    };
    for (const auto& [name, convert] : cases) {
        // EXPECT_THROW would check just the type of the exception; catching it here lets the error
        // code be compared as well.
        try {
            convert();
            ADD_FAILURE() << name << ": no error";
        } catch (const OdError& error) {
            EXPECT_EQ(error.code(), eInvalidInput) << name;
        }
    }
}

TEST(CZrResBufVariant, GetResBufGivesAFreshCopyEachCall)
{
    const CZrResBufVariant variant(OdString(u"abc"));
    OdResBufPtr first = variant.GetResBuf();
    OdResBufPtr second = variant.GetResBuf();
    ASSERT_FALSE(first.isNull());
    EXPECT_NE(first.get(), second.get());
    // A change to one returned buffer must reach neither the other buffer nor the variant.
    first->setString(OdString(u"changed"));
    EXPECT_EQ(second->getString(), OdString(u"abc"));
    EXPECT_EQ(as<OdString>(variant), OdString(u"abc")) << "the variant keeps its own value";
    // An empty variant still returns a buffer, one whose type says there is no value, so its type
    // can be read without a null check.
    EXPECT_EQ(CZrResBufVariant().GetResBuf()->restype(), OdResBuf::kRtNone);
}

} // namespace

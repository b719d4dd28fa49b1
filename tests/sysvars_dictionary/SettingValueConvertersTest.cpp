/*
 * Checks how setting texts become booleans, integers, reals and strings. Numeric conversions come
 * in two forms: the Try form returns no value for text it cannot read, and the plain form returns
 * 0 for the same text. The integer table runs each text through both forms for three types, so
 * that their limits can be compared side by side.
 */
#include "sysvars/dictionary/SettingValueConverters.h"
#include "tests/sysvars_dictionary/GermanNumberLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace {

CZrString text(const char16_t* value)
{
    return CZrString(value);
}

TEST(SettingValueConverters, BooleansAreTrueOnlyForOnOneAndTrue)
{
    for (const char16_t* yes : {u"on", u"On", u"ON", u"TRUE", u"true", u"1"})
        EXPECT_TRUE(ConvertSettingToBool(text(yes)));
    // Everything outside the accepted words is false, including "yes", the number 2 and the empty
    // text; none of them is reported as an error.
    for (const char16_t* no : {u"OFF", u"off", u"0", u"false", u"FALSE", u"yes", u"2", u""})
        EXPECT_FALSE(ConvertSettingToBool(text(no)));
}

TEST(SettingValueConverters, IntegersReadBaseTenInTheirRangeOnly)
{
    struct Case
    {
        const char16_t* text;
        // An empty optional means that the text does not read as that type. "-1" therefore has
        // none for unsigned, where wrapping would have given 4294967295, and "12abc" has none at
        // all because a readable start is not enough.
        std::optional<std::int32_t> asShort;
        std::optional<std::int32_t> asInt;
        std::optional<std::uint32_t> asUnsigned;
    };
    const Case cases[] = {
        {u"3", 3, 3, 3u},
        {u"-1", -1, -1, std::nullopt},
        {u"211", 211, 211, 211u},
        {u"32767", 32767, 32767, 32767u},
        {u"-32768", -32768, -32768, std::nullopt},
        // Out of the 16-bit range: unreadable, not its low 16 bits (4464).
        {u"70000", std::nullopt, 70000, 70000u},
        {u"4294967295", std::nullopt, std::nullopt, 4294967295u},
        {u"4294967296", std::nullopt, std::nullopt, std::nullopt},
        {u"12abc", std::nullopt, std::nullopt, std::nullopt},
        {u"0x10", std::nullopt, std::nullopt, std::nullopt},
        {u"", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const CZrString value = text(c.text);
        SCOPED_TRACE(value.toQString().toStdString());
        const std::optional<short> asShort = TryConvertSettingToShort(value);
        // Widened to 32 bits so that it can be compared with the table's column, keeping an empty
        // result empty.
        EXPECT_EQ(asShort ? std::optional<std::int32_t>(*asShort) : std::nullopt, c.asShort);
        EXPECT_EQ(TryConvertSettingToInt(value), c.asInt);
        EXPECT_EQ(TryConvertSettingToUnsigned(value), c.asUnsigned);
        // The plain forms give 0 where the text does not read.
        EXPECT_EQ(ConvertSettingToShort(value), c.asShort.value_or(0));
        EXPECT_EQ(ConvertSettingToInt(value), c.asInt.value_or(0));
        EXPECT_EQ(ConvertSettingToUnsigned(value), c.asUnsigned.value_or(0u));
    }
}

TEST(SettingValueConverters, RealsUseThePointWhateverTheLocale)
{
    // A process locale with a decimal comma must not change what is read.
    GermanNumberLocale german;
    EXPECT_EQ(ConvertSettingToDouble(text(u"0.5")), 0.5);
    EXPECT_EQ(ConvertSettingToDouble(text(u"-2.25")), -2.25);
    // The comma makes the whole text unreadable; it is not read as 1 up to the comma. Only the Try
    // form can tell this from a real 0, since the plain form below gives 0.0.
    EXPECT_EQ(TryConvertSettingToDouble(text(u"1,5")), std::nullopt);
    EXPECT_EQ(ConvertSettingToDouble(text(u"1,5")), 0.0);
    EXPECT_EQ(ConvertSettingToDouble(text(u"abc")), 0.0);
    // Refused although many number parsers accept the word, so a setting cannot bring in a NaN.
    EXPECT_EQ(TryConvertSettingToDouble(text(u"nan")), std::nullopt);
}

TEST(SettingValueConverters, TextKeepsEveryCharacter)
{
    EXPECT_EQ(ConvertSettingToOdString(text(u"simplex.shx")), OdString(u"simplex.shx"));
    EXPECT_EQ(ConvertSettingToOdString(text(u"")), OdString());
    // Characters outside any 8-bit code page come back as they went in.
    EXPECT_EQ(ConvertSettingToOdString(text(u"/home/b\u00e4r/\u65e5\u672c")), OdString(u"/home/b\u00e4r/\u65e5\u672c"));
}

} // namespace

/*
 * Checks the string class, number formatting and the wildcard matcher. Narrow text is read as
 * UTF-8, comparison exists in an exact and a case-ignoring form, and numbers keep a decimal point
 * in any locale. The matcher is driven by a table of text, pattern and expected answer.
 */
#include "platform/drawing/OdNumberFormat.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/OdWildcard.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

TEST(OdStringTest, NarrowTextIsUtf8AndCompareIsExactWhileICompareIgnoresCase)
{
    // The bytes C3 BC and C3 9F are the two non-ASCII letters. The literal is split before the
    // final e, because e is a hex digit and would otherwise be read as part of the escape.
    EXPECT_EQ(OdString("Gr\xC3\xBC\xC3\x9F"
                       "e",
                       CP_DEFAULT_PLATFORM),
              OdString(u"Gr\u00fc\u00dfe"));
    EXPECT_EQ(OdString(QStringLiteral("\u00e9t\u00e9")).toQString(), QStringLiteral("\u00e9t\u00e9"));
    EXPECT_NE(OdString(u"abc").compare(OdString(u"ABC")), 0);
    EXPECT_EQ(OdString(u"abc").iCompare(OdString(u"ABC")), 0);
    EXPECT_EQ(OdString(u"\u00fcber").iCompare(OdString(u"\u00dcBER")), 0);
    EXPECT_LT(OdString(u"abc").iCompare(OdString(u"ABD")), 0);
    // A text that is a prefix of the other sorts before it.
    EXPECT_LT(OdString(u"ab").iCompare(OdString(u"ABC")), 0);

    OdString copy(u"one");
    OdString other = copy;
    other.makeUpper();
    EXPECT_EQ(copy, OdString(u"one")); // copies are independent
}

TEST(OdStringTest, FormatFillsTextAndNumbersWithAPointWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because the next setlocale call may overwrite the storage behind the
    // returned pointer.
    const std::string saved = previous ? previous : "C";
    // This locale writes a decimal comma, so formatting through the C library would give 1,50.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8"); // may be missing; the test holds either way
    OdString text;
    // The width 5 pads ab with three spaces on the left, 255 is ff in hexadecimal, and the doubled
    // percent sign prints one.
    text.format(u"%ls=%d %.2f [%5s] %x%%", u"PICKBOX", 3, 1.5, u"ab", 255u);
    EXPECT_EQ(text, OdString(u"PICKBOX=3 1.50 [   ab] ff%"));
    EXPECT_EQ(odDToStr(0.126, 'f', 2), OdString(u"0.13"));
    EXPECT_EQ(odDToStr(-2.0, 'f', 0), OdString(u"-2"));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(WildcardTest, TheFullLanguage)
{
    struct Case
    {
        const OdChar* text;
        const OdChar* pattern;
        bool matches;
    };
    // The rows go through the signs in turn: # a digit, @ a letter, a point anything but a letter
    // or digit, a leading ~ the opposite, ` the next sign taken literally, a comma between
    // alternatives. A ] right after [ or [~ belongs to the set. The last row has no c to find, and
    // a matcher that tried each split of the text among the stars would hardly finish.
    const Case cases[] = {
        {u"LAYER1", u"LAYER#", true},
        {u"LAYERX", u"LAYER#", false},
        {u"A1", u"@#", true},
        {u"11", u"@#", false},
        {u"A-B", u"A.B", true},
        {u"AXB", u"A.B", false},
        {u"", u"*", true},
        {u"anything", u"*", true},
        {u"WALL-2", u"W*2", true},
        {u"WALL-2", u"W*3", false},
        {u"ABC", u"A?C", true},
        {u"AC", u"A?C", false},
        {u"DOOR", u"~D*", false},
        {u"WINDOW", u"~D*", true},
        {u"B", u"[ABC]", true},
        {u"D", u"[ABC]", false},
        {u"D", u"[~ABC]", true},
        {u"m", u"[a-z]", true},
        {u"M", u"[a-z]", false},
        {u"*", u"`*", true},
        {u"X", u"`*", false},
        {u"#1", u"`##", true},
        {u"DOOR", u"WALL,DOOR", true},
        {u"ROOF", u"WALL,DOOR", false},
        {u"A,B", u"A`,B", true},
        {u"]", u"[]]", true},
        {u"Q", u"[~]]", true},
        {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", u"*a*a*a*a*a*a*a*a*a*a*c", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(odutWcMatch(OdString(c.text), OdString(c.pattern)), c.matches)
            << OdString(c.text).toUtf8() << " ~ " << OdString(c.pattern).toUtf8();

    EXPECT_FALSE(odutWcMatch(OdString(u"wall"), OdString(u"WALL*")));
    EXPECT_TRUE(odutWcMatchNoCase(OdString(u"wall-1"), OdString(u"WALL*")));
    // Q lies outside a-z by its code, so ranges must ignore case as well as single letters.
    EXPECT_TRUE(odutWcMatchNoCase(OdString(u"Q"), OdString(u"[a-z]")));
}

} // namespace

/*
 * Checks a string of UTF-16 units: printf-like formatting, comparison, conversion to and from
 * other string types, editing, splitting, choice of a translation and HTML escaping. Results are
 * mostly compared through str(), unit by unit, and positions and lengths count units as well.
 * Formatting is reached in two ways, fmt for wide patterns and fmtA for 8-bit ones, which differ
 * in what a plain %s expects. Many tests are tables with one loop, where the message names the row
 * that failed. NameEqualsNoCase is checked here too, against the string's own comparison.
 */
#include "platform/kernel/CZrString.h"
#include "platform/kernel/NameNoCase.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

namespace {

// One row of the format table. The call is kept as a function because the rows differ in the
// number and types of their arguments.
struct FormatCase
{
    const char* name;
    std::function<CZrString()> make;
    std::u16string expected;
};

// Takes its arguments by value, so string literals arrive as pointers, which is what %ls and %hs
// read.
CZrString fmt(const char16_t* pattern, auto... args)
{
    return CZrString::formatted(pattern, args...);
}

// A C-style variadic function, because vformatA wants a va_list and a parameter pack cannot supply
// one. va_end has to run in this same function before it returns.
CZrString fmtA(const char* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    CZrString result;
    result.vformatA(pattern, args);
    va_end(args);
    return result;
}

TEST(CZrStringFormat, SubsetProducesPrintfText)
{
    const char16_t wide[] = u"wide \u00e9";
    const char16_t astral[] = u"\U0001F600";
    // Some results that look odd: a width counts the minus sign, so -7 under %03d is -07, while
    // 1234 is never cut. Ties round to even, so 2.5 gives 2 and 3.5 gives 4. The double nearest to
    // 2.005 lies just below it, hence 2.00. An unknown conversion such as %q is copied as text and
    // uses up no argument, so the %d after it still gets the 1. A lone percent sign at the end
    // disappears.
    const FormatCase cases[] = {
        {"%ls", [&] { return fmt(u"[%ls]", wide); }, u"[wide \u00e9]"},
        {"%s is wide in the wide form", [&] { return fmt(u"[%s]", wide); }, u"[wide \u00e9]"},
        {"%hs is UTF-8", [] { return fmt(u"[%hs]", "caf\xc3\xa9"); }, u"[caf\u00e9]"},
        {"null string", [] { return fmt(u"[%ls]", static_cast<const char16_t*>(nullptr)); }, u"[(null)]"},
        {"outside the BMP", [&] { return fmt(u"%ls!", astral); }, u"\U0001F600!"},
        {"%c", [] { return fmt(u"%c%c", int(u'A'), int(u'\u00df')); }, u"A\u00df"},
        {"%d negative", [] { return fmt(u"%d", -42); }, u"-42"},
        {"%i min int", [] { return fmt(u"%i", std::numeric_limits<int>::min()); }, u"-2147483648"},
        {"%u", [] { return fmt(u"%u", 4000000000u); }, u"4000000000"},
        {"%03d", [] { return fmt(u"%03d|%03d|%03d", 7, -7, 1234); }, u"007|-07|1234"},
        {"%I64d", [] { return fmt(u"%I64d", int64_t(-9000000000LL)); }, u"-9000000000"},
        {"%lld", [] { return fmt(u"%lld", int64_t(1) << 40); }, u"1099511627776"},
        {"%ld is 32-bit", [] { return fmt(u"%ld/%lu", int32_t(-5), uint32_t(5)); }, u"-5/5"},
        {"%g", [] { return fmt(u"%g|%g|%g", 0.5, 1e20, 100000.0); }, u"0.5|1e+20|100000"},
        {"%g negative zero", [] { return fmt(u"%g", -0.0); }, u"-0"},
        {"%f", [] { return fmt(u"%f", 3.25); }, u"3.250000"},
        {"%lf with precision", [] { return fmt(u"%.2lf", 2.005); }, u"2.00"},
        {"%.0f rounds", [] { return fmt(u"%.0f|%.0f", 2.5, 3.5); }, u"2|4"},
        {"%e", [] { return fmt(u"%.3e", 12345.678); }, u"1.235e+04"},
        {"nan and inf", [] { return fmt(u"%f %g", std::nan(""), -HUGE_VAL); }, u"nan -inf"},
        {"%x", [] { return fmt(u"%x", 0xbeefu); }, u"beef"},
        {"%#x", [] { return fmt(u"%#x|%#x", 255u, 0u); }, u"0xff|0"},
        {"%X", [] { return fmt(u"%X", 0xabcu); }, u"ABC"},
        {"%08X", [] { return fmt(u"%08X", 0xBAD0u); }, u"0000BAD0"},
        {"%08X of a negative int", [] { return fmt(u"%08X", -1); }, u"FFFFFFFF"},
        {"%%", [] { return fmt(u"100%% %d%%", 5); }, u"100% 5%"},
        {"width and left", [] { return fmt(u"[%5d][%-5d][%5ls]", 42, 42, u"ab"); }, u"[   42][42   ][   ab]"},
        {"star width", [] { return fmt(u"[%*d]", 4, 1); }, u"[   1]"},
        {"plus flag", [] { return fmt(u"%+d %+.1f", 3, 1.0); }, u"+3 +1.0"},
        {"string precision", [] { return fmt(u"%.3ls", u"abcdef"); }, u"abc"},
        {"unknown conversion kept", [] { return fmt(u"a%qb%d", 1); }, u"a%qb1"},
        {"trailing percent", [] { return fmt(u"50%"); }, u"50"},
        {"8-bit %s is UTF-8", [] { return fmtA("%s=%d", "l\xc3\xa4nge", 3); }, u"l\u00e4nge=3"},
        {"8-bit %ls is wide", [] { return fmtA("%ls.", u"\u4e2d"); }, u"\u4e2d."},
        {"8-bit pattern text", [] { return fmtA("\xc3\xa9t\xc3\xa9 %g", 1.5); }, u"\u00e9t\u00e9 1.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.make().str(), c.expected) << c.name;
}

TEST(CZrStringFormat, DecimalsIgnoreTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because the text setlocale points to may be overwritten by the next
    // call.
    const std::string saved = previous ? previous : "C";
    // Any installed comma locale shows the fault; without one the check still holds.
    const bool switched = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
    const CZrString text = fmt(u"%g %f %.1e", 1.5, 2.25, 1234.0);
    // The locale belongs to the whole process, so it is put back before the check, whatever the
    // outcome of that check.
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text.str(), u"1.5 2.250000 1.2e+03") << "comma locale active: " << switched;
}

TEST(CZrString, ComparisonAndCase)
{
    // B is 0x42 and a is 0x61, so capitals sort before small letters here.
    EXPECT_LT(CZrString(u"B").compare(u"a"), 0) << "exact compare orders by code unit";
    EXPECT_EQ(CZrString(u"abc").compare(u"abc"), 0);
    // The sharp s is compared as itself and is not expanded to SS.
    EXPECT_EQ(CZrString(u"Stra\u00dfe").compareNoCase(u"STRA\u00dfE"), 0);
    EXPECT_TRUE(CZrString(u"_Line").equalNoCase(u"_LINE"));
    EXPECT_FALSE(CZrString(u"LINE").equalNoCase(u"LINES"));
    EXPECT_GT(CZrString(u"b").compareNoCase(u"A"), 0);

    CZrString upper(u"\u00e9t\u00e9 ok");
    upper.makeUpper();
    EXPECT_EQ(upper.str(), u"\u00c9T\u00c9 OK");

    // The map orders its keys by the exact comparison, so B and b are separate entries and come
    // out as B, a, b.
    std::map<CZrString, int> byName{{u"b", 2}, {u"B", 1}, {u"a", 3}};
    std::u16string order;
    for (const auto& [key, value] : byName)
        order += key.str();
    EXPECT_EQ(order, u"Bab");
}

TEST(CZrString, ConversionsKeepEveryCodeUnit)
{
    // Characters of one, two, three and four UTF-8 bytes. The last one takes two UTF-16 units,
    // which makes 5 units and 10 bytes in all.
    const std::u16string text = u"a\u00e9\u4e2d\U0001F600";
    const CZrString s(text);
    EXPECT_EQ(CZrString(s.toQString()).str(), text);
    EXPECT_EQ(s.toQString().size(), 5);
    EXPECT_EQ(s.ansi_str(), "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80");
    EXPECT_EQ(CZrString::from_ansi_str(s.ansi_str().c_str()).str(), text);
    // The cast gives the null a type so that the call is clear; a null pointer yields an empty
    // string.
    EXPECT_TRUE(CZrString::from_ansi_str(static_cast<const char*>(nullptr)).isEmpty());

    const OdString platformText(u"x\u00e9\U0001F600");
    const CZrString fromPlatform(platformText);
    EXPECT_TRUE(fromPlatform == platformText);
    EXPECT_TRUE(platformText == fromPlatform);
    EXPECT_EQ(fromPlatform.toOdString().text(), platformText.text());
}

TEST(CZrString, EditingOperations)
{
    CZrString s(u"one two one");
    EXPECT_EQ(s.find(u"one"), 0);
    // The search starts at index 1, past the beginning of the first match, and so finds the second
    // one at 8.
    EXPECT_EQ(s.find(u"one", 1), 8);
    EXPECT_EQ(s.find(u"three"), -1);
    EXPECT_EQ(s.find(u"one", 99), -1);
    EXPECT_EQ(s.replace(u"one", u"1"), 2);
    EXPECT_EQ(s.str(), u"1 two 1");
    EXPECT_EQ(s.replace(u"", u"x"), 0) << "an empty pattern must not loop";

    CZrString aa(u"aaa");
    EXPECT_EQ(aa.replace(u"a", u"aa"), 3) << "replacement text is not searched again";
    EXPECT_EQ(aa.str(), u"aaaaaa");

    // The space has to go first: trimRightW(u";") takes off semicolons from the end and would stop
    // at it. The semicolon between a and b stays, since trimming ends at the b.
    CZrString semis(u"a;b;;; ");
    semis.trimRight();
    EXPECT_EQ(semis.str(), u"a;b;;;");
    semis.trimRightW(u";");
    EXPECT_EQ(semis.str(), u"a;b");
    CZrString only(u";;;");
    only.trimRightW(u";");
    EXPECT_TRUE(only.isEmpty());

    CZrString name(u"&File");
    // The result is the new length, not the number of characters removed: 5 - 1 = 4, and then
    // deleting from index 2 leaves the 2 units "Fi".
    EXPECT_EQ(name.deleteChars(0, 1), 4);
    EXPECT_EQ(name.str(), u"File");
    EXPECT_EQ(name.deleteChars(2, 100), 2) << "the count is clipped to the text";
    EXPECT_EQ(name.deleteChars(10, 1), 2) << "a position past the end changes nothing";
}

TEST(CZrString, SplitDropsEmptyParts)
{
    struct Case
    {
        std::u16string text, separator;
        std::vector<std::u16string> parts;
    };
    // The separator counts as a whole: the four colons in a::b::::c are two separators with an
    // empty part between them, which is dropped. Text without content gives no parts at all, and
    // an empty separator returns the text as a single part.
    const Case cases[] = {
        {u"a;b;c", u";", {u"a", u"b", u"c"}},
        {u";a;;b;", u";", {u"a", u"b"}},
        {u";;;", u";", {}},
        {u"", u";", {}},
        {u"  LINE   _CIRCLE ", u" ", {u"LINE", u"_CIRCLE"}},
        {u"a::b::::c", u"::", {u"a", u"b", u"c"}},
        {u"abc", u"", {u"abc"}},
    };
    for (const auto& c : cases) {
        std::vector<std::u16string> got;
        for (const auto& part : CZrString(c.text).SplitW(c.separator))
            got.push_back(part.str());
        EXPECT_EQ(got, c.parts) << std::string(CZrString(c.text).ansi_str());
    }
}

TEST(CZrStringFormat, TranslationMustKeepTheConversions)
{
    struct Case
    {
        const char16_t* source;
        const char16_t* translation;
        bool kept;
    };
    // The chosen pattern is later filled with the arguments meant for the source, so the
    // conversions must be the same and in the same order; otherwise an argument would be read as
    // the wrong type. Even a lost zero flag, %8X for %08X, brings the source text back. %% takes
    // no argument and may therefore move freely.
    const Case cases[] = {
        {u"File %ls not found (%d)", u"Datei %ls fehlt (%d)", true},
        {u"100%% of %d", u"%d zu 100%%", true},
        {u"%ls in %d", u"%d in %ls", false},
        {u"Value %d", u"Wert %ls", false},
        {u"Value %d", u"Wert", false},
        {u"Code %08X", u"Kode %8X", false},
        {u"No arguments", u"Keine Argumente", true},
    };
    for (const auto& c : cases) {
        const CZrString chosen = CZrString::SafeTranslation(c.source, c.translation);
        EXPECT_EQ(chosen, CZrString(c.kept ? c.translation : c.source)) << CZrString(c.translation).ansi_str();
    }
}

// The in-place comparison of names answers as the full case-insensitive one,
// non-ASCII letters that fold to ASCII ones included.
TEST(CZrString, NameComparisonFollowsTheFullComparison)
{
    // The last two rows look alike but differ: the long s U+017F folds to the ASCII s, while the
    // fullwidth S U+FF33 folds to a fullwidth small letter and so never matches. A shortcut that
    // looked at ASCII alone would get the first of them wrong.
    const struct
    {
        const char16_t* name;
        bool equal;
    } cases[] = {
        {u"SETVAR", true},
        {u"setVar", true},
        {u"SETVA", false},
        {u"SETVARS", false},
        {u"", false},
        {u"SETV@R", false},
        {u"\u017FETVAR", true} /* long s folds to s */,
        {u"\uFF33ETVAR", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameEqualsNoCase(c.name, u"SETVAR"), c.equal) << CZrString(c.name).ansi_str();
        // The second check ties the two functions together, so a change to the folding in one of
        // them shows up here.
        EXPECT_EQ(NameEqualsNoCase(c.name, u"SETVAR"), CZrString(c.name).equalNoCase(CZrString(u"SETVAR")))
            << CZrString(c.name).ansi_str();
    }
}

// Escaping must not run over its own output: < has to become &lt; and not &amp;lt;. The single
// quote is left as it is, and an ampersand is escaped wherever it stands, even at the end or next
// to another.
TEST(CZrString, EncodeHTMLEscapesMarkup)
{
    const struct
    {
        const char16_t* text;
        const char16_t* encoded;
    } cases[] = {
        {u"<b>\"A & B\"</b> '", u"&lt;b&gt;&quot;A &amp; B&quot;&lt;/b&gt; '"},
        {u"Enter new value for CVPORT <2>: ", u"Enter new value for CVPORT &lt;2&gt;: "},
        {u"nothing to escape", u"nothing to escape"},
        {u"", u""},
        {u"ends in &", u"ends in &amp;"},
        {u"&&x\"", u"&amp;&amp;x&quot;"},
    };
    for (const auto& c : cases) {
        CZrString s(c.text);
        s.EncodeHTML();
        EXPECT_EQ(s.str(), std::u16string(c.encoded)) << CZrString(c.text).ansi_str();
    }
}

} // namespace

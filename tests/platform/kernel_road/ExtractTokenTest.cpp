/*
 * Checks the text rules beneath the expression parser: cutting tokens off the front of a text,
 * splitting a command name from its prefixes, and removing quotes. The first is driven by a table
 * of texts and rule sets, each text being cut until nothing is left. The other two are compared
 * directly with the parts expected.
 */
#include "platform/kernel/CZrExpressionParserTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works on its own copy, since each call removes a token and its separator from the front. The
// loop ends only because every call shortens the text. Empty tokens are kept, as they stand for
// Enter.
std::vector<std::u16string> SplitAll(std::u16string text, const CZrTokenRules& rules)
{
    std::vector<std::u16string> tokens;
    while (!text.empty())
        tokens.push_back(ExtractTokenText(text, rules));
    return tokens;
}

struct TokenCase
{
    const char* what;
    std::u16string text;
    CZrTokenRules rules;
    std::vector<std::u16string> tokens;
};

// The four flags switch off, in order, the splitting at blanks, macro symbols, quotes and LISP
// brackets. With none set, macro symbols are tokens of their own; kCommand below treats them as
// ordinary text.
constexpr CZrTokenRules kMacro{};
constexpr CZrTokenRules kCommand{false, true, false, false};

class ExtractTokenRules : public ::testing::TestWithParam<TokenCase>
{};

TEST_P(ExtractTokenRules, SplitsAsTheRuleTableSays)
{
    const TokenCase& c = GetParam();
    EXPECT_EQ(SplitAll(c.text, c.rules), c.tokens) << c.what;
}

// A separator belongs to the token before it. In "LINE" with two blanks, the first ends LINE and
// the second, with nothing before it, gives an empty token. A macro symbol needs no separator, so
// in "; X" the blank after the semicolon already counts as Enter.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractTokenRules,
    ::testing::Values(
        TokenCase{"blank ends a token, comma does not", u"LINE 0,0 10,10 ", kCommand, {u"LINE", u"0,0", u"10,10"}},
        TokenCase{"line end ends a token", u"SETVAR CIRCLERAD 2.5\n", kCommand, {u"SETVAR", u"CIRCLERAD", u"2.5"}},
        TokenCase{"crlf is one line end", u"A\r\nB\r\n", kCommand, {u"A", u"B"}},
        TokenCase{"a second separator is Enter", u"LINE  ", kCommand, {u"LINE", u""}},
        TokenCase{"a lone line end is Enter", u"\n", kCommand, {u""}},
        TokenCase{"white space ignored keeps blanks",
                  u"my text here\nNEXT",
                  CZrTokenRules{true, true, false, false},
                  {u"my text here", u"NEXT"}},
        TokenCase{
            "quoted run is one token", u"_OPEN \"my file.dxf\" X", kCommand, {u"_OPEN", u"\"my file.dxf\"", u"X"}},
        TokenCase{
            "quotes ignored split at blanks", u"\"a b\"", CZrTokenRules{false, true, true, false}, {u"\"a", u"b\""}},
        TokenCase{"unclosed quote takes the rest", u"\"a b", kCommand, {u"\"a b"}},
        TokenCase{"balanced LISP is one token", u"(setq a (+ 1 2)) LINE", kCommand, {u"(setq a (+ 1 2))", u"LINE"}},
        TokenCase{"brackets in a LISP string do not count", u"(princ \")\") X", kCommand, {u"(princ \")\")", u"X"}},
        TokenCase{"LISP ignored splits at blanks",
                  u"(setq a 1)",
                  CZrTokenRules{false, true, false, true},
                  {u"(setq", u"a", u"1)"}},
        TokenCase{"macro symbols are tokens of their own",
                  u"^C^C_LINE;\\;",
                  kMacro,
                  {u"^C", u"^C", u"_LINE", u";", u"\\", u";"}},
        TokenCase{"a blank after a macro symbol is Enter", u"; X", kMacro, {u";", u"", u"X"}},
        TokenCase{"macro symbols ignored are ordinary", u"A;B ^C", kCommand, {u"A;B", u"^C"}},
        TokenCase{"prefixes stay in the token", u"'_.ZOOM _-INSERTBLOCK", kCommand, {u"'_.ZOOM", u"_-INSERTBLOCK"}},
        TokenCase{"empty text gives nothing", u"", kCommand, {}}));

TEST(CommandNameParts, PrefixesCombineAndHyphenStays)
{
    struct Case
    {
        std::u16string token;
        bool transparent, global, builtIn;
        std::u16string name;
    };
    // The apostrophe sets transparent, the underscore globalName and the dot builtInOnly;
    // underscore and dot may come in either order. The hyphen is no prefix and stays in the name.
    // A lone apostrophe leaves an empty name with its flag set.
    const Case cases[] = {
        {u"LINE", false, false, false, u"LINE"},
        {u"'_ZOOM", true, true, false, u"ZOOM"},
        {u"_.DOCINIT", false, true, true, u"DOCINIT"},
        {u"._LINE", false, true, true, u"LINE"},
        {u"_-INSERTBLOCK", false, true, false, u"-INSERTBLOCK"},
        {u"-LAYER", false, false, false, u"-LAYER"},
        {u"'", true, false, false, u""},
    };
    for (const Case& c : cases) {
        const CZrCommandNameParts parts = SplitCommandName(c.token);
        EXPECT_EQ(parts.transparent, c.transparent);
        EXPECT_EQ(parts.globalName, c.global);
        EXPECT_EQ(parts.builtInOnly, c.builtIn);
        EXPECT_EQ(parts.name, c.name);
    }
}

TEST(CommandNameParts, UnquoteOnlyStripsAFullPair)
{
    EXPECT_EQ(UnquoteToken(u"\"a b\""), u"a b");
    EXPECT_EQ(UnquoteToken(u"\"a"), u"\"a");
    // A single quote mark is both the first and the last character, so checking the two ends is
    // not enough; a pair needs at least two characters.
    EXPECT_EQ(UnquoteToken(u"\""), u"\"");
    EXPECT_EQ(UnquoteToken(u"ab"), u"ab");
}

} // namespace

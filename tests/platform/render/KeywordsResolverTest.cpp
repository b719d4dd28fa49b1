// The keyword lists a prompt names, and the shortest text that picks each
// keyword: the option bar and the command menu send these, so a wrong
// abbreviation would pick another option or none.
#include "platform/render/CZrKeywordsResolver.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KeywordsResolver, APromptsBracketedListGivesGlobalFormsOnlyWhenAskedTo)
{
    const CZrString prompt(u"Specify corner or [Fit/ Extents /Window]: ");
    const CZrKeywordArray withLocal = CZrKeywordsResolver::GetKeywordsFromPrompt(prompt, true);
    const CZrKeywordArray plain = CZrKeywordsResolver::GetKeywordsFromPrompt(prompt, false);
    ASSERT_EQ(withLocal.size(), 3u);
    ASSERT_EQ(plain.size(), 3u);
    EXPECT_EQ(withLocal[1].first, CZrString(u"_Extents"));
    EXPECT_EQ(withLocal[1].second, CZrString(u"Extents"));
    EXPECT_EQ(plain[1].first, CZrString(u"Extents"));
    EXPECT_EQ(plain[1].second, CZrString(u"Extents"));
    EXPECT_TRUE(CZrKeywordsResolver::GetKeywordsFromPrompt(CZrString(u"Specify point: "), false).empty());
}

TEST(KeywordsResolver, TheLocalAbbreviationSelectsItsKeywordAlone)
{
    CZrKeywordsResolver resolver;
    resolver.SetKeywords({u"_Crossing", u"_CRossline", u"_endpoint", u"_All,Everything"},
                         {u"Crossing", u"CRossline", u"endpoint", u"ALl,Everything"});
    struct Case
    {
        int index;
        const char16_t* abbreviation;
        size_t matches;
    };
    // "C" is shorter than "CRossline" allows, so it picks "Crossing" alone;
    // "CR" picks both (the option is then sent in full); a word in small
    // letters must be typed in full.
    const std::vector<Case> cases = {{0, u"C", 1},  {1, u"CR", 2}, {2, u"endpoint", 1},
                                     {3, u"AL", 1}, {4, u"", 0},   {-1, u"", 0}};
    for (const Case& c : cases) {
        const CZrString abbreviation = resolver.GetLocalKeyword(c.index);
        EXPECT_EQ(abbreviation, CZrString(c.abbreviation)) << c.index;
        CZrString matched;
        std::vector<std::int32_t> found;
        resolver.FindKeyword(abbreviation, matched, found);
        EXPECT_EQ(found.size(), c.matches) << c.index;
    }
}

} // namespace

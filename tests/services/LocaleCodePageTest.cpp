/*
 * Checks a table of charset spellings against the code page number each must give, then that every
 * nonzero number also maps to a drawing code page.
 */
#include "services/LocaleCodePage.h"

#include "platform/drawing/OdCharMapper.h"

#include <gtest/gtest.h>

namespace {

TEST(LocaleCodePage, CharsetNamesAsTheSystemSpellsThemGiveTheirCodePage)
{
    struct Row
    {
        const char* charset;
        int number;
    };
    // 0 marks a charset without a number. ISO-8859-2 gives 28592, but ISO-8859-15 gives 0, so the
    // part number is not simply added to 28590.
    const Row rows[] = {
        {"UTF-8", 65001},          {"utf8", 65001},
        {"ANSI_X3.4-1968", 20127}, {"ISO-8859-1", 28591},
        {"iso8859-2", 28592},      {"ISO_8859-9", 28599},
        {"CP1251", 1251},          {"KOI8-R", 0},
        {"ISO-8859-15", 0},        {"", 0},
        {"EUC-KR", 949},           {"BIG5", 950},
    };
    for (const Row& row : rows)
        EXPECT_EQ(CodePageNumberOfCharset(row.charset), row.number) << row.charset;
    // Every number the table gives has a code-page id of its own.
    for (const Row& row : rows) {
        if (row.number != 0) {
            EXPECT_NE(OdCharMapper::systemCodePageToId(row.number), CP_UNDEFINED) << row.charset;
        }
    }
}

} // namespace

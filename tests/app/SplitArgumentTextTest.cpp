/*
 * Checks how one line of text becomes an argc/argv pair. The first test covers the splitting into
 * words alone, the second the vector built from those words behind a program path, and the third
 * the choice between that vector and the real command line, made by the OrvelArgs environment
 * variable.
 */
#include "app/SplitArgumentText.h"
#include "app/StartupArguments.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace {

TEST(SplitArgumentText, QuotesAndBackslashes)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> words;
    };
    // A backslash drops out and keeps the next character literally, so C:\dir\x.dwg loses its
    // separators. A closing quote ends the word even without a blank: ab"c d"e gives "abc d" and
    // "e". Only blanks separate, not tabs.
    const Case cases[] = {
        {R"(/p "my profile" a\\b.dwg)", {"/p", "my profile", R"(a\b.dwg)"}},
        {R"(C:\dir\x.dwg)", {"C:dirx.dwg"}},
        {R"(say\ \"hi\")", {R"(say "hi")"}},
        {R"("")", {""}},
        {R"("" "")", {"", ""}},
        {"", {}},
        {"   ", {}},
        {"a  b   ", {"a", "b"}},
        {R"(x "a")", {"x", "a"}},
        {R"(ab"c d"e)", {"abc d", "e"}},
        {"tab\tinside", {"tab\tinside"}},
        {R"("unclosed quote)", {"unclosed quote"}},
        {R"(end\)", {"end"}},
        {"caf\xc3\xa9 \"\xe4\xb8\xad \xe6\x96\x87\"", {"caf\xc3\xa9", "\xe4\xb8\xad \xe6\x96\x87"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitArgumentWords(c.text), c.words) << c.text;
}

TEST(SplitArgumentText, BuildsAVectorAfterTheProgramPath)
{
    int argc = 0;
    char** argv = nullptr;
    SplitArgumentText(R"(/nologo "a b.dxf")", "/opt/orvel/bin/orvel", argc, argv);
    // Two words plus the program path; a wrong count stops here, before argv is indexed.
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[0], "/opt/orvel/bin/orvel");
    EXPECT_STREQ(argv[1], "/nologo");
    EXPECT_STREQ(argv[2], "a b.dxf");
    EXPECT_EQ(argv[3], nullptr);
}

TEST(SplitArgumentText, EnvironmentReplacesTheCommandLineOnlyWhenSet)
{
    char arg0[] = "orvel";
    char arg1[] = "from-command-line.dwg";
    char* original[] = {arg0, arg1, nullptr};

    qunsetenv("OrvelArgs");
    int argc = 2;
    char** argv = original;
    EXPECT_FALSE(ApplyArgumentsFromEnvironment(argc, argv));
    EXPECT_EQ(argc, 2);
    // Compares pointers: unset, the caller's own array must stay in place.
    EXPECT_EQ(argv, original);

    qputenv("OrvelArgs", QByteArray(""));
    EXPECT_TRUE(ApplyArgumentsFromEnvironment(argc, argv));
    EXPECT_EQ(argc, 1) << "an empty value leaves only the program path";
    EXPECT_STREQ(argv[0], "orvel");

    qputenv("OrvelArgs", QByteArray("/p \"x y\""));
    // The previous call replaced both values, so the command line is restored first.
    argc = 2;
    argv = original;
    EXPECT_TRUE(ApplyArgumentsFromEnvironment(argc, argv));
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[2], "x y");
    qunsetenv("OrvelArgs");
}

} // namespace

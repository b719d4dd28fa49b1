/*
 * Checks how a command line becomes startup settings: switch words are looked up, values and flags
 * collected, and the bare argument kept as the drawing. Most tests go through parse(), which
 * builds the object from a list alone, then read the getters. Parsing happens in the constructor,
 * which also sets the working folder shared through CZrUtils. File names are resolved later, when
 * a getter is called after SetFileSearch and the services are ready, so the order of calls matters
 * in the last test.
 */
#include "app/CZrStartupSwitches.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"
#include "tests/support/FileContents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// Puts a program name in front, because switches are read from index 1. The null argv is
// acceptable only because argc equals the list's size, so no argument has to be fetched from argv.
CZrStartupSwitches parse(const QStringList& arguments)
{
    QStringList all{"orvel"};
    all += arguments;
    int argc = int(all.size());
    return CZrStartupSwitches(argc, nullptr, all);
}

std::vector<std::u16string> texts(const std::vector<CZrString>& list)
{
    std::vector<std::u16string> out;
    for (const auto& s : list)
        out.push_back(s.str());
    return out;
}

TEST(CZrStartupSwitches, SwitchWordsNeedSlashOrHyphenAndIgnoreCase)
{
    struct Case
    {
        const char16_t* text;
        int code;
    };
    // The whole word must match: /s gives 5 while /set gives 10, and a suffix as in /nologo:1
    // gives 0. Code 0 stands for "not a switch".
    const Case cases[] = {
        {u"/NOLOGO", 7},  {u"-nologo", 7}, {u"/NoLogo", 7}, {u"nologo", 0}, {u"/nologo:1", 0}, {u"/ nologo", 0},
        {u"//nologo", 0}, {u"/b", 1},      {u"-M", 1},      {u"/s", 5},     {u"/set", 10},     {u"/pl", 12},
        {u"/p", 8},       {u"/i", 16},     {u"/ia", 13},    {u"-d", 15},    {u"/activex", 20}, {u"/perfmon", 18},
        {u"/", 0},        {u"", 0},        {u"/x", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CZrStartupSwitches::GetSwitchCode(c.text), c.code) << CZrString(c.text).ansi_str();
}

TEST(CZrStartupSwitches, ParsesValuesFlagsAndTheDrawing)
{
    // /r, /i and /perfmon take no value, so the switch after each still counts. The two bare names
    // at the end compete for the drawing.
    auto s =
        parse({"-b",    "run.scr", "/T",      "tmpl", "/c",         "cfg",      "/v",   "view",      "/s",
               "a;;b;", "/r",      "/NOLOGO", "/p",   "prof",       "/nossm",   "/set", "myset",     "/w",
               "ws",    "/pl",     "list",    "/i",   "/embedding", "/perfmon", "/sa",  "first.dwg", "second.dwg"});
    EXPECT_TRUE(s.GetErrors().empty());
    EXPECT_EQ(s.GetValueT(), CZrString(u"tmpl"));
    EXPECT_EQ(s.GetValueC(), CZrString(u"cfg"));
    EXPECT_EQ(s.GetValueV(), CZrString(u"view"));
    // "a;;b;" is split at the semicolons and its empty pieces are dropped, leaving a and b.
    EXPECT_EQ(texts(s.GetListS()), (std::vector<std::u16string>{u"a", u"b"}));
    EXPECT_EQ(s.GetValueSet(), CZrString(u"myset"));
    EXPECT_EQ(s.GetValueW(), CZrString(u"ws"));
    EXPECT_EQ(s.GetValuePl(), CZrString(u"list"));
    EXPECT_EQ(s.GetProfileName(), CZrString(u"prof"));
    EXPECT_TRUE(s.IsFlagR());
    EXPECT_TRUE(s.IsNoLogo());
    EXPECT_TRUE(s.IsNoSsm());
    EXPECT_TRUE(s.IsMinimised());
    EXPECT_TRUE(s.IsEmbedding());
    EXPECT_TRUE(s.IsPerformanceMonitor());
    EXPECT_FALSE(s.IsIgnoreAll());
    // GetValueT was called above, while the drawing has not been asked for yet; keep this pair
    // ahead of GetDrawingPath.
    EXPECT_TRUE(s.WasHandedOut(CZrStartupSwitches::Field::ValueT));
    EXPECT_FALSE(s.WasHandedOut(CZrStartupSwitches::Field::DrawingName));
    // No services yet: the name is the one written, the last bare argument.
    EXPECT_EQ(s.GetDrawingPath(), CZrString(u"second.dwg"));
}

TEST(CZrStartupSwitches, EdgeCasesOfTheArgumentList)
{
    {
        // /p wants a value and meets the switch /i: that word is reported and used up, and /p goes
        // on waiting, so myprofile still becomes the profile.
        auto s = parse({"/p", "/i", "myprofile"});
        ASSERT_EQ(s.GetErrors().size(), 1u);
        EXPECT_EQ(s.GetErrors()[0], CZrString(u"Invalid arguments for parameter /i"));
        EXPECT_FALSE(s.IsMinimised()) << "a rejected value is not taken as a switch";
        EXPECT_EQ(s.GetProfileName(), CZrString(u"myprofile"));
    }
    {
        auto s = parse({"a.dwg", "/p"});
        EXPECT_TRUE(s.GetErrors().empty()) << "a value switch at the end is dropped silently";
        EXPECT_TRUE(s.GetProfileName().isEmpty());
        EXPECT_EQ(s.GetDrawingPath(), CZrString(u"a.dwg"));
    }
    // Of /sa and /ia, the later one wins.
    EXPECT_TRUE(parse({"/sa", "/ia"}).IsIgnoreAll());
    EXPECT_FALSE(parse({"/ia", "/sa"}).IsIgnoreAll());
    EXPECT_TRUE(parse({}).IsIgnoreAll()) << "ignore-all is on by default";
    {
        auto s = parse({"/activex"});
        EXPECT_TRUE(s.GetDrawingPath().isEmpty()) << "activex is accepted and changes nothing";
        EXPECT_TRUE(s.GetErrors().empty());
    }
    EXPECT_EQ(parse({"/x.dwg"}).GetDrawingPath(), CZrString(u"/x.dwg")) << "an unknown switch word is a drawing";
    EXPECT_EQ(parse({"/d", "-nologo", "b.dwg"}).GetDrawingPath(), CZrString(u"b.dwg"));
    EXPECT_TRUE(parse({"/s", ""}).GetListS().empty());
}

TEST(CZrStartupSwitches, ArgumentsComeFromTheUnicodeListWhenLongEnough)
{
    // argc is 3. A list of two entries leaves index 2 to argv, whose bytes C3 A9 decode to U+00E9;
    // a list of three supplies "other" instead, and argv's text is ignored.
    char arg0[] = "orvel";
    char arg1[] = "/p";
    char arg2[] = "caf\xc3\xa9";
    char* argv[] = {arg0, arg1, arg2, nullptr};
    int argc = 3;
    {
        CZrStartupSwitches s(argc, argv, QStringList{"orvel", "/p"});
        EXPECT_EQ(s.GetProfileName().str(), u"caf\u00e9") << "argv decoded as UTF-8 past the list";
    }
    {
        CZrStartupSwitches s(argc, argv, QStringList{"orvel", "/p", "other"});
        EXPECT_EQ(s.GetProfileName(), CZrString(u"other"));
    }
}

TEST(CZrStartupSwitches, ExistingDrawingSetsTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("plan.dxf");
    ASSERT_NO_FATAL_FAILURE(WriteAll(path, QByteArray()));

    // Constructing the object is enough to set the folder, so the result is dropped. The second
    // name lies in the same existing folder, yet the working folder becomes empty: the file itself
    // must exist, and the earlier folder is not kept.
    parse({path});
    EXPECT_EQ(CZrUtils::workingDirPath().toQString(), QDir(dir.path()).absolutePath());
    parse({dir.filePath("missing.dxf")});
    EXPECT_TRUE(CZrUtils::workingDirPath().isEmpty());
}

TEST(CZrStartupSwitches, ResolvesOnceAndReportsAMissingFile)
{
    auto s = parse({"/b", "run.scr", "missing.dwg"});
    int searches = 0;
    QStringList messages;
    bool servicesReady = false;
    CZrStartupSwitches::FileSearch search;
    // An empty result means not found. The callbacks capture the locals by reference, so changing
    // servicesReady later is seen by s.
    search.findFile = [&](const CZrString& name) {
        ++searches;
        return name == CZrString(u"run.scr") ? CZrString(u"/support/run.scr") : CZrString();
    };
    search.showError = [&](const QString& title, const QString& text) { messages << title + ": " + text; };
    search.servicesReady = [&] { return servicesReady; };
    s.SetFileSearch(search);

    EXPECT_EQ(s.GetDrawingPath(), CZrString(u"missing.dwg")) << "unresolved until services exist";
    EXPECT_EQ(searches, 0);
    servicesReady = true;
    EXPECT_TRUE(s.GetDrawingPath().isEmpty());
    EXPECT_TRUE(s.GetDrawingPath().isEmpty());
    EXPECT_EQ(s.GetScriptPath(), CZrString(u"/support/run.scr"));
    EXPECT_EQ(s.GetScriptPath(), CZrString(u"/support/run.scr"));
    // One search for missing.dwg and one for run.scr. The failed lookup is remembered too;
    // otherwise the second GetDrawingPath would search again and repeat the error message.
    EXPECT_EQ(searches, 2) << "each name is searched once";
    EXPECT_EQ(messages, QStringList{"Error: Cannot find drawing missing.dwg."});
}

} // namespace

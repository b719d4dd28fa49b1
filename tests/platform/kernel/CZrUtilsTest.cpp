#include "platform/kernel/CZrAlloc.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace {

TEST(CZrUtilsBase, GetenvTellsEmptyFromMissing)
{
    qputenv("ORVEL_TEST_EMPTY", QByteArray(""));
    qputenv("ORVEL_TEST_TEXT", QByteArray("caf\xc3\xa9 /p x"));
    qunsetenv("ORVEL_TEST_MISSING");

    CZrString value(u"stale");
    EXPECT_TRUE(CZrUtilsBase::getenv(u"ORVEL_TEST_EMPTY", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(CZrUtilsBase::getenv(u"ORVEL_TEST_TEXT", value));
    EXPECT_EQ(value.str(), u"caf\u00e9 /p x");
    value = u"stale";
    EXPECT_FALSE(CZrUtilsBase::getenv(u"ORVEL_TEST_MISSING", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_FALSE(CZrUtilsBase::getenv(u"", value));

    qunsetenv("ORVEL_TEST_EMPTY");
    qunsetenv("ORVEL_TEST_TEXT");
}

TEST(CZrUtils, PathsAreThoseHandedIn)
{
    SetApplicationDirPath(u"/opt/orvel/bin");
    SetApplicationFilePath(u"/opt/orvel/bin/orvel");
    SetWorkingDirPath(u"");
    EXPECT_EQ(CZrUtils::applicationDirPath(), CZrString(u"/opt/orvel/bin"));
    EXPECT_EQ(CZrUtils::applicationFilePath(), CZrString(u"/opt/orvel/bin/orvel"));
    EXPECT_TRUE(CZrUtils::workingDirPath().isEmpty());
    SetWorkingDirPath(u"/home/u/drawings");
    EXPECT_EQ(CZrUtils::workingDirPath(), CZrString(u"/home/u/drawings"));
    SetWorkingDirPath(u"");
}

TEST(CZrUtils, SmallConversions)
{
    const std::pair<int, int> osmode[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {14, 0x2000}, {15, 0x4000}, {16, 0}, {-1, 0}};
    for (auto [mode, bits] : osmode)
        EXPECT_EQ(CZrUtils::ConvertToOSMODE(mode), bits) << mode;

    EXPECT_EQ(CZrUtils::ConvertFromArray(std::vector<CZrString>{u"a", u"", u"c"}, u";"), CZrString(u"a;;c"));
    EXPECT_TRUE(CZrUtils::ConvertFromArray(std::vector<CZrString>{}, u";").isEmpty());
    EXPECT_EQ(CZrUtils::ConvertFromArray(QStringList{"x", "y"}, u";"), CZrString(u"x;y"));

    EXPECT_EQ(CZrUtils::quoteString(u"Cancel", false), CZrString(u"*Cancel*"));
    EXPECT_EQ(CZrUtils::quoteString(u"<a>", true), CZrString(u"*&lt;a&gt;*"));
}

TEST(CZrAlloc, RegisteredInterfaceReceivesKernelAllocations)
{
    struct Counting : CZrAlloc
    {
        int allocations = 0, frees = 0, shrinks = 0;
        bool ShrinkAllPools() override { ++shrinks; return true; }
        int32_t Initialize() override { return 0; }
        int32_t Uninitialize() override { return 0; }
        void* Allocate(uint32_t size) override { ++allocations; return ::operator new(size); }
        void Free(void* block) override { ++frees; ::operator delete(block); }
    } counting;

    CZrAlloc* previous = GetZrAlloc();
    SetZrAlloc(&counting);
    void* block = zrAlloc(64);
    zrFree(block);
    zrFree(nullptr);
    EXPECT_TRUE(zrShrinkAllPools());
    SetZrAlloc(previous);

    EXPECT_EQ(counting.allocations, 1);
    EXPECT_EQ(counting.frees, 1) << "a null block never reaches the interface";
    EXPECT_EQ(counting.shrinks, 1);
}

} // namespace

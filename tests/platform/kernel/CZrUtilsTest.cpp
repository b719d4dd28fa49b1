/*
 * Checks the platform helpers that read environment variables, hold the program's paths, turn
 * numbers, lists, bytes and result buffers into other forms, and route kernel allocations through
 * a replaceable interface. Several tests work on process-wide state: the environment, the paths,
 * the current allocator and the numeric locale. The variables are unset and the allocator and
 * locale put back before their tests end, but the two application paths stay set, so a later test
 * in the same process cannot count on finding them empty.
 */
#include "platform/kernel/CZrAlloc.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/kernel/ZrKernel.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <clocale>

namespace {

TEST(CZrUtilsBase, GetenvTellsEmptyFromMissing)
{
    qputenv("ORVEL_TEST_EMPTY", QByteArray(""));
    // The bytes c3 a9 are the UTF-8 form of U+00E9, so the text expected below has one character
    // where the variable has two bytes. The space after them also ends the hex escape, which would
    // otherwise swallow a following hex digit.
    qputenv("ORVEL_TEST_TEXT", QByteArray("caf\xc3\xa9 /p x"));
    qunsetenv("ORVEL_TEST_MISSING");

    // Starting from old text shows that a variable set to nothing overwrites the output instead of
    // leaving it alone.
    CZrString value(u"stale");
    EXPECT_TRUE(CZrUtilsBase::getenv(u"ORVEL_TEST_EMPTY", value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(CZrUtilsBase::getenv(u"ORVEL_TEST_TEXT", value));
    EXPECT_EQ(value.str(), u"caf\u00e9 /p x");
    // Filled again so that the missing variable is seen to clear the output as well as to return
    // false.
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
    // Modes 1 to 15 stand for one bit each, 1 << (mode - 1): mode 3 gives 4 and mode 14 gives
    // 0x2000. The values just outside that range, 0, 16 and -1, give no bits at all.
    const std::pair<int, int> osmode[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {14, 0x2000}, {15, 0x4000}, {16, 0}, {-1, 0}};
    for (auto [mode, bits] : osmode)
        EXPECT_EQ(CZrUtils::ConvertToOSMODE(mode), bits) << mode;

    // An empty element keeps its place, so two separators meet in "a;;c"; dropping it would shift
    // the elements after it.
    EXPECT_EQ(CZrUtils::ConvertFromArray(std::vector<CZrString>{u"a", u"", u"c"}, u";"), CZrString(u"a;;c"));
    EXPECT_TRUE(CZrUtils::ConvertFromArray(std::vector<CZrString>{}, u";").isEmpty());
    EXPECT_EQ(CZrUtils::ConvertFromArray(QStringList{"x", "y"}, u";"), CZrString(u"x;y"));

    EXPECT_EQ(CZrUtils::quoteString(u"Cancel", false), CZrString(u"*Cancel*"));
    EXPECT_EQ(CZrUtils::quoteString(u"<a>", true), CZrString(u"*&lt;a&gt;*"));
}

TEST(CZrAlloc, RegisteredInterfaceReceivesKernelAllocations)
{
    // Counts the calls and passes the memory on to the global operator new and delete, so the
    // blocks handed out are real and each is freed by the counterpart of what made it.
    struct Counting : CZrAlloc
    {
        int allocations = 0, frees = 0, shrinks = 0;
        bool ShrinkAllPools() override
        {
            ++shrinks;
            return true;
        }
        int32_t Initialize() override { return 0; }
        int32_t Uninitialize() override { return 0; }
        void* Allocate(uint32_t size) override
        {
            ++allocations;
            return ::operator new(size);
        }
        void Free(void* block) override
        {
            ++frees;
            ::operator delete(block);
        }
    } counting;

    CZrAlloc* previous = GetZrAlloc();
    SetZrAlloc(&counting);
    void* block = zrAlloc(64);
    zrFree(block);
    zrFree(nullptr);
    EXPECT_TRUE(zrShrinkAllPools());
    // The counting object is local to this test, so the kernel must stop pointing at it before the
    // test returns.
    SetZrAlloc(previous);

    EXPECT_EQ(counting.allocations, 1);
    EXPECT_EQ(counting.frees, 1) << "a null block never reaches the interface";
    EXPECT_EQ(counting.shrinks, 1);
}

} // namespace

#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdResult.h"

namespace {

TEST(CZrUtils, ResultBufferAsText)
{
    // Doubles come out in a short form, 0.1 and -2 without padding zeros; booleans become 1 or 0,
    // coordinates are joined by commas, and binary data turns into upper-case hex with two digits
    // a byte, so 0x0A keeps its leading zero.
    const std::pair<OdResBufPtr, std::u16string> cases[] = {
        {OdResBuf::newRb(OdResBuf::kRtDouble, 0.1), u"0.1"},
        {OdResBuf::newRb(OdResBuf::kRtDouble, -2.0), u"-2"},
        {OdResBuf::newRb(OdResBuf::kRtDouble, 1e20), u"1e+20"},
        {OdResBuf::newRb(OdResBuf::kRtInt16, int16_t(-7)), u"-7"},
        {OdResBuf::newRb(OdResBuf::kRtInt32, int32_t(70000)), u"70000"},
        {OdResBuf::newRb(OdResBuf::kRtInt32, INT32_MIN), u"-2147483648"},
        {OdResBuf::newRb(OdResBuf::kRtInt16, int16_t(0)), u"0"},
        {OdResBuf::newRb(290, true), u"1"},
        {OdResBuf::newRb(290, false), u"0"},
        {OdResBuf::newRb(OdResBuf::kRtString, OdString(u"a,b")), u"a,b"},
        {OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(1.5, -2)), u"1.5,-2"},
        {OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 0.25)), u"1,2,0.25"},
        {OdResBuf::newRb(OdResBuf::kRtNone), u""},
        {OdResBuf::newRb(310, OdBinaryData{0x0A, 0xFF}), u"0AFF"},
    };
    for (const auto& [rb, text] : cases) {
        CZrString out(u"stale");
        EXPECT_EQ(CZrUtils::ConvertToString(out, rb.get()), OdRoadResult::kNormal);
        EXPECT_EQ(out.str(), text) << rb->restype();
    }
    CZrString out(u"stale");
    // A null buffer is reported as an error, yet the output is still emptied, so a caller that
    // ignores the result does not go on with old text.
    EXPECT_EQ(CZrUtils::ConvertToString(out, nullptr), OdRoadResult::kError);
    EXPECT_TRUE(out.isEmpty());
}

TEST(CZrUtils, DecimalsStayPointedUnderACommaLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text its earlier
    // result points to.
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // With a comma as decimal sign the point would read 0,5,1,25, and its two coordinates could no
    // longer be told apart.
    const CZrString text = CZrUtils::ConvertToString(OdResBuf::newRb(OdResBuf::kRtPoint, OdGePoint2d(0.5, 1.25)).get());
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(text.str(), u"0.5,1.25");
}

TEST(CZrUtils, BytesCrossTheBoundaryUnchanged)
{
    // The length is given because the first byte is zero: without it the array would end there and
    // be empty.
    const QByteArray bytes("\x00\x01\xfe\xff", 4);
    const OdBinaryData data = CZrUtils::ConvertToBinaryData(bytes);
    ASSERT_EQ(data.size(), 4u);
    EXPECT_EQ(data[2], 0xfe);
    EXPECT_EQ(CZrUtils::ConvertToByteArray(data), bytes);
    EXPECT_TRUE(CZrUtils::ConvertToByteArray(OdBinaryData()).isEmpty());
}

} // namespace

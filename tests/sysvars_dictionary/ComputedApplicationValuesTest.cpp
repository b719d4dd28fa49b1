/*
 * Checks the application values that are computed on reading: the date as a real number, the size
 * of the process's memory, the platform's name and the folder prefixes. Fixed inputs pin exact
 * results where a function takes its input as an argument. Values that depend on the clock or the
 * running process are checked by form, limits or growth instead. Tests that change the locale or
 * reserve address space undo that themselves.
 */
#include "hostservices/ComputedApplicationValues.h"
#include "tests/sysvars_dictionary/GermanNumberLocale.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSysInfo>

#include <sys/mman.h>
#include <unistd.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The real as CDATE's text: eight digits, a point, eight digits.
std::string cdateText(double value)
{
    // std::to_chars ignores the locale, so a comma could never come from this helper. At this size
    // neighbouring doubles lie about 4e-9 apart, close enough together for eight decimals to come
    // back exactly.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 8);
    return std::string(buffer, result.ptr);
}

// The date is fixed at 3 March 2021, so the cases differ only in their time.
OdTimeStamp at(short hour, short minute, short second, short millisecond)
{
    return OdTimeStamp(3, 3, 2021, hour, minute, second, millisecond);
}

TEST(ComputedApplicationValues, CDateIsDateDotTimeWithHundredths)
{
    struct Case
    {
        OdTimeStamp time;
        const char* text;
    };
    // Milliseconds are cut to hundredths, not rounded: 41 gives 04, and 999 gives 99, where
    // rounding up would carry into the next day.
    const Case cases[] = {
        {at(9, 5, 7, 41), "20210303.09050704"},     {at(9, 5, 7, 70), "20210303.09050707"},
        {at(9, 5, 7, 700), "20210303.09050770"},    {at(0, 0, 0, 0), "20210303.00000000"},
        {at(23, 59, 59, 999), "20210303.23595999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cdateText(CDateValue(c.time)), c.text);
}

TEST(ComputedApplicationValues, CDateReadsTheSameUnderAGermanLocale)
{
    // Taken before the locale changes, as the reference for the value computed under the decimal
    // comma.
    const double before = CDateValue(at(9, 5, 7, 41));
    {
        GermanNumberLocale german;
        if (german.cLocaleSet()) {
            // Proves that the comma is really in force in the C library; otherwise the comparison
            // below would show nothing about it.
            char printed[16];
            std::snprintf(printed, sizeof printed, "%.1f", 1.5);
            ASSERT_STREQ(printed, "1,5");
        } else {
            GTEST_LOG_(INFO) << "no German C locale can be made here; the C++ locale alone has the decimal comma";
        }
        EXPECT_EQ(CDateValue(at(9, 5, 7, 41)), before);
        // Eight digits, a point and eight digits make 17 characters.
        EXPECT_EQ(cdateText(CurrentCDateValue()).size(), 17u);
    }
    EXPECT_EQ(cdateText(before), "20210303.09050704");
}

TEST(ComputedApplicationValues, CurrentCDateHasTheFormAndMovesForward)
{
    const double first = CurrentCDateValue();
    const double second = CurrentCDateValue();
    // Two calls can fall within the same hundredth of a second, so equal values are allowed.
    EXPECT_LE(first, second);
    const QString text = QString::fromStdString(cdateText(second));
    const QRegularExpression form(QStringLiteral("^(\\d{4})(\\d{2})(\\d{2})\\.(\\d{2})(\\d{2})(\\d{2})(\\d{2})$"));
    const QRegularExpressionMatch match = form.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 2000);
    EXPECT_LE(match.captured(2).toInt(), 12);
    EXPECT_LE(match.captured(3).toInt(), 31);
    EXPECT_LE(match.captured(4).toInt(), 23);
    EXPECT_LE(match.captured(5).toInt(), 59);
    EXPECT_LE(match.captured(6).toInt(), 59);
}

TEST(ComputedApplicationValues, FormatTimeStampLeavesTheOutputWhenNothingFits)
{
    // The starting text makes an untouched output visible. An empty format and one of 300 plain
    // characters both yield no result, and the old text is neither cleared nor replaced by a
    // shortened one.
    OdString output(u"kept");
    FormatTimeStamp(at(9, 5, 7, 0), OdString(), output);
    EXPECT_EQ(output, OdString(u"kept"));
    FormatTimeStamp(at(9, 5, 7, 0), OdString(QString(300, QLatin1Char('x'))), output);
    EXPECT_EQ(output, OdString(u"kept"));
    // The day of the week comes from the Julian day: 3 March 2021 was a Wednesday.
    FormatTimeStamp(at(9, 5, 7, 0), OdString(u"%w %H:%M:%S"), output);
    EXPECT_EQ(output, OdString(u"3 09:05:07"));
}

TEST(ComputedApplicationValues, MemorySizeCountsTheProcessMappings)
{
    const std::int32_t own = CommittedMemorySize(static_cast<std::uint32_t>(getpid()));
    EXPECT_GT(own, 0);
    // No Linux process has an id this large; an unknown process reads as 0 instead of raising an
    // error.
    EXPECT_EQ(CommittedMemorySize(0xFFFFFFF0u), 0);
    // The result stops at INT32_MAX, so growth by 256 MiB shows only when the starting size leaves
    // room for it.
    if (own > INT32_MAX / 2)
        GTEST_SKIP() << "the process maps too much to see a block grow it";
    const std::size_t block = 256u * 1024 * 1024;
    auto memory = std::make_unique<char[]>(block);
    memory[0] = 1;
    // Asking for only half of the block leaves a margin for other mappings that shrink between the
    // two readings.
    EXPECT_GE(OwnCommittedMemorySize(), own + static_cast<std::int32_t>(block / 2));
}

// A process that maps more than the variable's 32-bit range (a 64-bit
// program does so easily) reads the largest value, never a wrapped negative.
TEST(ComputedApplicationValues, MemorySizeBeyondThirtyOneBitsReadsTheLargestValue)
{
    // 3 GiB is 3221225472 bytes, above INT32_MAX; cut to 32 bits it would read as -1073741824. The
    // shift is done in size_t because it would overflow an int.
    const std::size_t reserve = std::size_t(3) << 30; // address space only, nothing committed
    void* region = mmap(nullptr, reserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (region == MAP_FAILED)
        GTEST_SKIP() << "no room to reserve 3 GiB of address space";
    // Read while the region is still mapped, since releasing it first would take it out of the
    // count.
    const std::int32_t size = OwnCommittedMemorySize();
    munmap(region, reserve);
    EXPECT_EQ(size, INT32_MAX);
}

TEST(ComputedApplicationValues, PlatformNamesTheProcessorFamily)
{
    // The last row shows that a processor outside the known families gets an empty suffix, not an
    // error.
    const std::pair<const char*, const char*> families[] = {
        {"x86_64", " (x64)"}, {"i386", " (x86)"}, {"arm64", " (ARM)"}, {"arm", " (ARM)"}, {"riscv64", ""},
    };
    for (const auto& [architecture, suffix] : families)
        EXPECT_EQ(ProcessorFamilySuffix(QLatin1String(architecture)).toStdString(), suffix) << architecture;
    const QString platform = PlatformDescription().toQString();
    EXPECT_TRUE(platform.startsWith(QSysInfo::prettyProductName()));
    EXPECT_TRUE(platform.endsWith(ProcessorFamilySuffix(QSysInfo::currentCpuArchitecture())));
}

TEST(ComputedApplicationValues, FoldersEndWithExactlyOneSeparator)
{
    // Trailing slashes and backslashes are stripped before one slash is added. A path of nothing
    // but separators becomes empty, like the empty path, so the result never names the file
    // system's root.
    const std::pair<const char*, const char*> temporary[] = {
        {"/tmp/orvel", "/tmp/orvel/"},
        {"/tmp/orvel///", "/tmp/orvel/"},
        {"/tmp/orvel\\\\/", "/tmp/orvel/"},
        {"///", ""},
        {"", ""},
    };
    for (const auto& [stored, expected] : temporary)
        EXPECT_EQ(TemporaryFolderPrefix(QString::fromLatin1(stored)).toQString().toStdString(), expected) << stored;
    EXPECT_EQ(RoamableRootPrefix(QStringLiteral("/home/u/.config/Orvel/Default")).toQString(),
              QStringLiteral("/home/u/.config/Orvel/Default/"));
    EXPECT_TRUE(RoamableRootPrefix(QString()).isEmpty());
}

} // namespace

// How a real is written at full precision: the shortest text that reads back
// as the same double, in the notation std::to_chars chooses, with ".0" on a
// whole number written without exponent. Most reals of a drawing take a
// quicker road to that text than the general search; both must agree.
#include "platform/drawing/db/DxfGroupWriter.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

std::string written(double value)
{
    return DxfGroupWriter::formatDouble(value, 16).toStdString();
}

// What the general search writes.
std::string generalText(double value)
{
    char text[400];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    std::string result(text, end);
    if (result.find_first_of("eE") == std::string::npos && result.find('.') == std::string::npos)
        result += ".0";
    return result == "-0.0" ? "0.0" : result;
}

// What a real is written as with `precision` decimals (below 16): fixed
// notation under 1e17, scientific from there, trailing zeros dropped but one.
std::string textWithDecimals(double value, int precision)
{
    if (!std::isfinite(value))
        value = 0.0;
    char text[400];
    const auto [end, ec] =
        std::fabs(value) >= 1e17
            ? std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, precision)
            : std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
    std::string result(text, end);
    if (result.find_first_of("eE") == std::string::npos) {
        if (result.find('.') == std::string::npos) {
            result += ".0";
        } else {
            while (result.size() >= 2 && result.back() == '0' && result[result.size() - 2] != '.')
                result.pop_back();
        }
    }
    return result == "-0.0" ? "0.0" : result;
}

// Where the digits are made several at a time: every length of whole part
// and of decimals, zeros inside and at both ends, the limits of the quick
// road and each side of them, at every precision.
TEST(DxfRealTextTest, HardCasesAtEveryPrecision)
{
    const double values[] = {0.0,
                             -0.0,
                             1e-17,
                             -1e-17,
                             1e17,
                             -1e17,
                             0.1,
                             -0.1,
                             0.5,
                             0.05,
                             0.000000001,
                             0.123456789,
                             0.100000001,
                             0.999999999,
                             9.5,
                             10.05,
                             99999.5,
                             99999.0,
                             100000.0,
                             -99999.0,
                             12345678.5,
                             99999999.25,
                             100000000.5,
                             123456789.0625,
                             1234567890.125,
                             0.30000000000000004,
                             2.675,
                             1.0005,
                             0.125,
                             -0.0625,
                             1.0 / 3.0,
                             -2.0 / 3.0,
                             3238.327648,
                             4503599627370495.5,
                             225179981368524.7,
                             1e16,
                             9.999999999999999e16,
                             1.5e-7,
                             5e-324,
                             1.7976931348623157e308,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::infinity()};
    for (const double value : values) {
        for (int precision = 0; precision < 16; ++precision) {
            EXPECT_EQ(DxfGroupWriter::formatDouble(value, precision).toStdString(), textWithDecimals(value, precision))
                << value << " with " << precision << " decimals";
        }
        if (std::isfinite(value)) {
            EXPECT_EQ(written(value), generalText(value)) << value;
        }
    }
}

TEST(DxfRealTextTest, RealsAreTheirShortestTextInTheNotationItNeeds)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0"},
        {-0.0, "0.0"},
        {1.0, "1.0"},
        {-12.0, "-12.0"},
        {123456.0, "123456.0"},
        {1e6, "1e+06"},
        {0.1, "0.1"},
        {-0.25, "-0.25"},
        {3238.327648, "3238.327648"},
        {-5349.980022, "-5349.980022"},
        {1.0 / 3.0, "0.3333333333333333"},
        {2.0 / 3.0 * 1000, "666.6666666666666"},
        {0.30000000000000004, "0.30000000000000004"},
        {0.001, "0.001"},
        {1.5e-7, "1.5e-07"},
        {1e20, "1e+20"},
        {-1e20, "-1e+20"},
        {225179981368524.7, "225179981368524.7"},
        {123456789.123456789, "123456789.12345679"},
        {std::numeric_limits<double>::quiet_NaN(), "0.0"},
        {std::numeric_limits<double>::infinity(), "0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(written(c.value), c.text) << c.text;
}

// Values with up to a dozen decimals at every size a drawing holds, their
// neighbours one bit away and arbitrary bit patterns: the text is the one
// the general search gives, and it reads back as the same double.
TEST(DxfRealTextTest, EveryRealReadsBackAndMatchesTheGeneralSearch)
{
    std::mt19937_64 random(75);
    std::uniform_int_distribution<int> decimals(0, 12);
    std::uniform_int_distribution<int> exponent(-3, 16);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int checked = 0;
    const auto check = [&](double value) {
        if (!std::isfinite(value))
            return;
        const std::string text = written(value);
        ASSERT_EQ(text, generalText(value)) << "for " << generalText(value);
        double back = 0;
        std::from_chars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(back, value == 0 ? 0.0 : value) << text;
        ++checked;
    };
    for (int i = 0; i < 200000; ++i) {
        const double scale = std::pow(10.0, decimals(random));
        double value = std::round(std::pow(10.0, exponent(random)) * unit(random) * scale) / scale;
        if (random() & 1)
            value = -value;
        check(value);
        check(std::nextafter(value, 1e300));
        check(std::nextafter(value, -1e300));
        const std::uint64_t bits = random();
        double arbitrary;
        std::memcpy(&arbitrary, &bits, sizeof arbitrary);
        check(arbitrary);
    }
    EXPECT_GT(checked, 700000);
}

} // namespace

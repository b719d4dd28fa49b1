#pragma once

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>

// Decimal and hexadecimal digits for the DXF writer, made several at a time:
// a drawing's groups are millions of short numbers, and a digit at a time
// (a division each) cost more than the rest of a group.
namespace DxfDigits {

// The eight decimal digits of `n` (below 10^8, leading zeros included) as
// the values 0..9 in the bytes of a word, the first digit in the byte at the
// lowest address once the word is stored in the machine's (little-endian)
// order. The halves, quarters and eighths are split in every lane of the word
// at once, each division by 10^k a multiplication by its reciprocal, exact
// for the lanes' ranges and never carrying into the next lane.
constexpr std::uint64_t eightDigits(std::uint32_t n)
{
    // 1234 5678: the first four digits in the low half.
    std::uint64_t v = (n / 10000) | (static_cast<std::uint64_t>(n % 10000) << 32);
    // x / 100 for x < 10000 is x * 10486 >> 20.
    std::uint64_t q = ((v * 10486) >> 20) & 0x0000007F0000007Fu;
    v = q | ((v - q * 100) << 16);
    // y / 10 for y < 100 is y * 103 >> 10.
    q = ((v * 103) >> 10) & 0x000F000F000F000Fu;
    return q | ((v - q * 10) << 8);
}

static_assert(std::endian::native == std::endian::little, "eightDigits' byte order is the machine's");

constexpr std::uint64_t kAsciiZeros = 0x3030303030303030u;

// `n` in decimal without leading zeros at `at`, which has at least 20 bytes
// of room (8 are always stored); answers the end.
[[gnu::always_inline]] inline char* putUnsigned(char* at, std::uint64_t n)
{
    if (n >= 100000000)
        return std::to_chars(at, at + 20, n).ptr;
    const std::uint64_t digits = eightDigits(static_cast<std::uint32_t>(n));
    // The leading zeros are the low bytes that hold 0; zero itself keeps one.
    const int leading = n == 0 ? 7 : std::countr_zero(digits) / 8;
    const std::uint64_t text = (digits + kAsciiZeros) >> (8 * leading);
    std::memcpy(at, &text, sizeof text);
    return at + (8 - leading);
}

// `n` in decimal with its sign; `at` as for putUnsigned, one byte more.
[[gnu::always_inline]] inline char* putSigned(char* at, std::int64_t n)
{
    if (n < 0) {
        *at++ = '-';
        return putUnsigned(at, 0 - static_cast<std::uint64_t>(n));
    }
    return putUnsigned(at, static_cast<std::uint64_t>(n));
}

// The `count` decimals of `fraction` (below 10^count, 1 <= count <= 9, not
// zero) as they follow a decimal point, trailing zeros left out; `at` has
// at least 9 bytes of room. Answers the end.
[[gnu::always_inline]] inline char* putDecimals(char* at, std::uint64_t fraction, int count)
{
    constexpr std::uint32_t kUpTo8[] = {100000000, 10000000, 1000000, 100000, 10000, 1000, 100, 10, 1};
    if (count == 9) {
        *at++ = static_cast<char>('0' + fraction / 100000000);
        fraction %= 100000000;
        count = 8;
    }
    // Padded with zeros to eight decimals: the trailing zeros are then the
    // high bytes that hold 0 (all eight where the first decimal was the last).
    const std::uint64_t digits = eightDigits(static_cast<std::uint32_t>(fraction * kUpTo8[count]));
    const int trailing = std::countl_zero(digits) / 8;
    const std::uint64_t text = digits + kAsciiZeros;
    std::memcpy(at, &text, sizeof text);
    return at + (8 - trailing);
}

// `n` in upper-case hexadecimal without leading zeros (a handle); `at` has
// at least 16 bytes of room. Answers the end.
[[gnu::always_inline]] inline char* putHex(char* at, std::uint64_t n)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const int count = n == 0 ? 1 : (67 - std::countl_zero(n)) / 4;
    for (int i = count - 1; i >= 0; --i) {
        at[i] = kHex[n & 0xF];
        n >>= 4;
    }
    return at + count;
}

} // namespace DxfDigits

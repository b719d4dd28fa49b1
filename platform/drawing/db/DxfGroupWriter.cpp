#include "platform/drawing/db/DxfGroupWriter.h"

#include "platform/drawing/db/DxfCodePage.h"
#include "platform/drawing/db/DxfDigits.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {
// Room for a piece the owner passes on (DxfFileWriter hands on 64 KiB at a
// time) and the object that overruns it. Under the C library's threshold for
// giving a block pages of its own, so a save reuses memory already in use
// rather than faulting in fresh pages, which costs far more than writing them.
constexpr std::size_t kFirstRoom = 96 * 1024;
// A group code line holds at most this many bytes (an int, padding, CRLF).
constexpr std::size_t kCodeRoom = 16;
// A real's text: formatDoubleInto's worst case and the line end.
constexpr std::size_t kDoubleRoom = 402;

// A line break inside a value would end the group early and shift every
// following group, so it is never written raw.
bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

char* putBreakFree(char* at, const char* text, std::size_t length)
{
    // Values are mostly a few bytes (names, markers): one pass that copies
    // and looks for breaks costs less than searching before copying.
    for (std::size_t i = 0; i < length; ++i) {
        if (isLineBreak(text[i])) {
            *at++ = '^';
            *at++ = 'J';
        } else {
            *at++ = text[i];
        }
    }
    return at;
}

// Whether any of the four 16-bit lanes of `lanes` is zero.
constexpr bool hasZeroLane(std::uint64_t lanes)
{
    return ((lanes - 0x0001000100010001u) & ~lanes & 0x8000800080008000u) != 0;
}

// Four UTF-16 units, read as one 64-bit word in the machine's order: all
// ASCII and none a line break.
constexpr bool isPlainAsciiQuad(std::uint64_t units)
{
    return (units & 0xFF80FF80FF80FF80u) == 0 && !hasZeroLane(units ^ 0x000D000D000D000Du) &&
           !hasZeroLane(units ^ 0x000A000A000A000Au);
}

// The four ASCII units of a word isPlainAsciiQuad accepted as their four
// bytes in the same order, both words in the machine's order: the unit that
// comes first in memory holds its byte first either way.
constexpr std::uint32_t narrowQuad(std::uint64_t units)
{
    return static_cast<std::uint32_t>((units & 0xFF) | ((units >> 8) & 0xFF00) | ((units >> 16) & 0xFF0000) |
                                      ((units >> 24) & 0xFF000000));
}

char* putLineEnd(char* at)
{
    at[0] = '\r';
    at[1] = '\n';
    return at + 2;
}

constexpr std::uint64_t kTens[] = {1,       10,       100,       1000,       10000,      100000,
                                   1000000, 10000000, 100000000, 1000000000, 10000000000};
// The most decimals the quick search below looks at.
constexpr int kMostQuickDecimals = 9;

// The shortest text that reads back as `value`, found quickly where it has
// at most kMostQuickDecimals decimals and 0.1 <= |value| (coordinates,
// sizes, angles mostly): the same text std::to_chars gives, which is fixed
// notation there. Answers 0 where the general search must decide.
//
// With k decimals the text is an integer d over 10^k. d and 10^k are exact
// doubles and their quotient is correctly rounded, as a reader's conversion
// is, so d / 10^k == |value| says exactly that the text reads back. Where
// |value| * 10^k is below 2^51 the reals that read as |value| span less
// than half a unit of d, so at most one d does, the integer nearest the
// scaled value (whose own rounding is under a quarter unit). A shorter text
// that reads back is that d with trailing zeros dropped, so the most
// decimals below 2^51 find every such text, and d without its trailing
// zeros is the shortest. For a value that is not whole fixed notation is
// then shorter than scientific.
std::size_t shortestFixedInto(char* buf, double value)
{
    const double magnitude = std::fabs(value);
    if (!(magnitude >= 0.1) || magnitude * 10 >= 0x1p51)
        return 0;
    // Whole numbers: the general search may choose scientific notation.
    if (static_cast<double>(static_cast<std::uint64_t>(magnitude)) == magnitude)
        return 0;
    int decimals = kMostQuickDecimals;
    while (magnitude * static_cast<double>(kTens[decimals]) >= 0x1p51)
        --decimals;
    const double scale = static_cast<double>(kTens[decimals]);
    // Exact below 2^51, where adding a half is exact too.
    const auto digits = static_cast<std::uint64_t>(magnitude * scale + 0.5);
    if (static_cast<double>(digits) / scale != magnitude)
        return 0;
    // The text's whole part is |value|'s: were a whole number between them,
    // it would be nearer the text than |value| is, and the text would read
    // as that number. Taken from the double, the two parts need no integer
    // division by a power of ten that is only known here.
    const auto whole = static_cast<std::uint64_t>(magnitude);
    // Not whole, so some decimal is not zero.
    const std::uint64_t fraction = digits - whole * kTens[decimals];
    char* at = buf;
    if (value < 0)
        *at++ = '-';
    at = DxfDigits::putUnsigned(at, whole);
    *at++ = '.';
    at = DxfDigits::putDecimals(at, fraction, decimals);
    return static_cast<std::size_t>(at - buf);
}

// Each code below 1000 as the line it is written on: three columns and the
// line end, in eight bytes so that one store writes it.
struct CodeLines
{
    char text[1000][8];
};

constexpr CodeLines makeCodeLines()
{
    CodeLines lines{};
    for (int code = 0; code < 1000; ++code) {
        lines.text[code][0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
        lines.text[code][1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
        lines.text[code][2] = static_cast<char>('0' + code % 10);
        lines.text[code][3] = '\r';
        lines.text[code][4] = '\n';
    }
    return lines;
}

constexpr CodeLines kCodeLines = makeCodeLines();
constexpr std::size_t kCodeLineLength = 5;
} // namespace

DxfGroupWriter::DxfGroupWriter(int precision) : m_precision(std::clamp(precision, 0, 16)) {}

char* DxfGroupWriter::grow(std::size_t n)
{
    const std::size_t used = size();
    const std::size_t capacity = static_cast<std::size_t>(m_end - m_buffer.get());
    const std::size_t wanted = std::max({kFirstRoom, capacity * 2, used + n});
    // Only the bytes below m_pos are ever read: nothing to clear.
    auto bigger = std::make_unique_for_overwrite<char[]>(wanted);
    if (used != 0)
        std::memcpy(bigger.get(), m_buffer.get(), used);
    m_buffer = std::move(bigger);
    m_pos = m_buffer.get() + used;
    m_end = m_buffer.get() + wanted;
    return m_pos;
}

char* DxfGroupWriter::putCode(char* at, int code)
{
    // Nearly every group: its line comes ready made (room() leaves at least
    // kCodeRoom bytes, so the whole entry may be stored).
    if (code >= 0 && code < 1000) [[likely]] {
        std::memcpy(at, kCodeLines.text[code], sizeof kCodeLines.text[code]);
        return at + kCodeLineLength;
    }
    char digits[12];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, code);
    const std::size_t length = static_cast<std::size_t>(end - digits);
    // Right-aligned in three columns: the padding is the blanks in front.
    for (std::size_t pad = length; pad < 3; ++pad)
        *at++ = ' ';
    std::memcpy(at, digits, length);
    return putLineEnd(at + length);
}

void DxfGroupWriter::writeString(int code, std::string_view utf8)
{
    // "^J" in place of a line break doubles a byte at most.
    char* at = putCode(room(kCodeRoom + 2 * utf8.size() + 2), code);
    at = putBreakFree(at, utf8.data(), utf8.size());
    m_pos = putLineEnd(at);
}

void DxfGroupWriter::writeText(int code, std::u16string_view text, bool unicodeEscapes, const DxfCodePage* codePage)
{
    // Per UTF-16 unit at most 7 bytes (\U+XXXX) with escapes, 3 in UTF-8;
    // a code page's bytes are fewer than an escape's.
    const std::size_t perUnit = unicodeEscapes ? 7 : 3;
    char* at = putCode(room(kCodeRoom + perUnit * text.size() + 2), code);
    // Nearly every text a drawing writes (names, markers, handles' owners'
    // kinds) is ASCII without a line break: four units at a time are checked
    // and narrowed in one go, where one at a time cost more than the rest of
    // the group. The first unit that is not so goes to the loop below.
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t units;
        std::memcpy(&units, text.data() + i, sizeof units);
        if (!isPlainAsciiQuad(units))
            break;
        const std::uint32_t bytes = narrowQuad(units);
        std::memcpy(at, &bytes, sizeof bytes);
        at += 4;
    }
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            if (isLineBreak(static_cast<char>(c))) {
                *at++ = '^';
                *at++ = 'J';
            } else {
                *at++ = static_cast<char>(c);
            }
        } else if (std::size_t bytes = unicodeEscapes && codePage ? codePage->encode(c, at) : 0; bytes != 0) {
            at += bytes;
        } else if (unicodeEscapes) {
            static constexpr char kHex[] = "0123456789ABCDEF";
            at[0] = '\\';
            at[1] = 'U';
            at[2] = '+';
            at[3] = kHex[(c >> 12) & 0xF];
            at[4] = kHex[(c >> 8) & 0xF];
            at[5] = kHex[(c >> 4) & 0xF];
            at[6] = kHex[c & 0xF];
            at += 7;
        } else {
            break;
        }
    }
    if (i < text.size()) {
        // The rest holds text outside ASCII: Qt's encoder decides what becomes of
        // unpaired surrogates, as everywhere else the program writes UTF-8.
        const QByteArray rest =
            QString(reinterpret_cast<const QChar*>(text.data() + i), static_cast<qsizetype>(text.size() - i)).toUtf8();
        at = putBreakFree(at, rest.constData(), static_cast<std::size_t>(rest.size()));
    }
    m_pos = putLineEnd(at);
}

void DxfGroupWriter::writeInt(int code, int64_t value)
{
    char* at = putCode(room(kCodeRoom + 24), code);
    m_pos = putLineEnd(DxfDigits::putSigned(at, value));
}

std::size_t DxfGroupWriter::formatDoubleInto(char* buf, double value, int precision)
{
    if (!std::isfinite(value))
        value = 0.0; // no DXF reader accepts inf or nan
    // Whole numbers are common (zero elevations, unit scales, the extrusion
    // direction) and need no search for the shortest text. Below 1e5 every
    // one is written in fixed notation at any precision, so the text is the
    // same as below; -0 comes out as "0.0" there too.
    if (std::fabs(value) < 1e5) {
        const auto whole = static_cast<std::int32_t>(value);
        if (static_cast<double>(whole) == value) {
            char* end = DxfDigits::putSigned(buf, whole);
            end[0] = '.';
            end[1] = '0';
            return static_cast<std::size_t>(end + 2 - buf);
        }
    }
    constexpr std::size_t kRoom = 396; // leaves room for the ".0" added below
    std::to_chars_result r;
    if (precision >= 16) {
        if (const std::size_t quick = shortestFixedInto(buf, value))
            return quick;
        r = std::to_chars(buf, buf + kRoom, value);
    } else {
        if (std::fabs(value) >= 1e17)
            r = std::to_chars(buf, buf + kRoom, value, std::chars_format::scientific, precision);
        else
            r = std::to_chars(buf, buf + kRoom, value, std::chars_format::fixed, precision);
    }
    std::size_t len = static_cast<std::size_t>(r.ptr - buf);
    const std::string_view text(buf, len);
    if (text.find_first_of("eE") == std::string_view::npos) {
        if (text.find('.') == std::string_view::npos) {
            buf[len++] = '.';
            buf[len++] = '0';
        } else {
            while (len >= 2 && buf[len - 1] == '0' && !(buf[len - 2] == '.'))
                --len;
        }
    }
    if (len == 4 && std::memcmp(buf, "-0.0", 4) == 0) {
        std::memcpy(buf, "0.0", 3);
        len = 3;
    }
    return len;
}

QByteArray DxfGroupWriter::formatDouble(double value, int precision)
{
    char buf[400];
    const std::size_t len = formatDoubleInto(buf, value, precision);
    return QByteArray(buf, static_cast<qsizetype>(len));
}

void DxfGroupWriter::writeDouble(int code, double value)
{
    char* at = putCode(room(kCodeRoom + kDoubleRoom), code);
    at += formatDoubleInto(at, value, m_precision);
    m_pos = putLineEnd(at);
}

void DxfGroupWriter::writeHandle(int code, uint64_t handle)
{
    char* at = putCode(room(kCodeRoom + 20), code);
    m_pos = putLineEnd(DxfDigits::putHex(at, handle));
}

void DxfGroupWriter::writePoint(int baseCode, double x, double y, double z)
{
    writeDouble(baseCode, x);
    writeDouble(baseCode + 10, y);
    writeDouble(baseCode + 20, z);
}

void DxfGroupWriter::writePoint2d(int baseCode, double x, double y)
{
    writeDouble(baseCode, x);
    writeDouble(baseCode + 10, y);
}

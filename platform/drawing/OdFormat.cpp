// The project's printf subset, shared by the platform's and the kernel's
// strings. It never goes through the C library's wide printf (whose %s/%ls
// rules and wchar_t width differ from the 16-bit text we carry) and never
// through the process locale (numbers always use a point).
#include "platform/drawing/OdFormat.h"

#include <QString>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// The size prefix while one conversion reads its argument. Among numbers, only LongLong changes
// what is fetched, from an int to a long long. Short narrows an integer after it has been read.
enum class Length
{
    None,
    Short,
    Long,
    LongLong
};

// What stands between the percent sign and the conversion letter. A negative precision means none
// was given, which is not the same as zero: %d of 0 prints 0, while %.0d of 0 prints nothing.
struct Spec
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alternate = false;
    int width = 0;
    int precision = -1;
    Length length = Length::None;
};

// Widening through unsigned char keeps a byte above 127 from being sign-extended. std::to_chars
// writes no terminator, so the length has to be passed.
void appendAscii(std::u16string& out, const char* text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        out += char16_t(static_cast<unsigned char>(text[i]));
}

// Pads `body` (already holding sign/prefix in `prefix`) to the field width.
void emitField(std::u16string& out, const Spec& spec, std::u16string_view prefix, std::u16string_view body,
               bool zeroPaddable)
{
    // The width is a minimum and never cuts the body. For +42 in a width of 6, the length is 3 and
    // pad is 3.
    const int length = int(prefix.size() + body.size());
    const int pad = spec.width > length ? spec.width - length : 0;
    if (spec.left) {
        out += prefix;
        out += body;
        out.append(size_t(pad), u' ');
    } else if (spec.zero && zeroPaddable) {
        // The zeros go between the sign or 0x and the digits, so %+06d of 42 gives +00042. The
        // left flag is tested first and therefore wins over the zero flag.
        out += prefix;
        out.append(size_t(pad), u'0');
        out += body;
    } else {
        out.append(size_t(pad), u' ');
        out += prefix;
        out += body;
    }
}

// For text, the precision is an upper limit in 16-bit units, applied before padding: %5.2s of abc
// gives three spaces and ab. The zero flag has no effect here.
void emitText(std::u16string& out, const Spec& spec, std::u16string_view text)
{
    if (spec.precision >= 0 && size_t(spec.precision) < text.size())
        text = text.substr(0, size_t(spec.precision));
    emitField(out, spec, {}, text, false);
}

// The sign comes apart from the magnitude, so the lowest 64-bit value needs no special case.
void emitInteger(std::u16string& out, const Spec& spec, bool negative, uint64_t magnitude, int base, bool upper)
{
    char digits[72];
    auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
    std::u16string body;
    // Zero with an explicit precision of zero yields no digits at all, as in C.
    if (!(spec.precision == 0 && magnitude == 0))
        appendAscii(body, digits, size_t(result.ptr - digits));
    if (upper)
        for (char16_t& ch : body)
            if (ch >= u'a' && ch <= u'z')
                ch = char16_t(ch - u'a' + u'A');
    // Here the precision is the least number of digits: %.5d of 42 gives 00042. Comparing as int
    // keeps the default of -1 from turning into a huge unsigned count.
    if (spec.precision > int(body.size()))
        body.insert(0, size_t(spec.precision) - body.size(), u'0');

    std::u16string prefix;
    if (negative)
        prefix = u"-";
    else if (spec.plus && base == 10)
        prefix = u"+";
    else if (spec.space && base == 10)
        prefix = u" ";
    // The octal mark is a leading zero among the digits, added only when the precision has not put
    // one there: %#o and %#.3o of 8 both give 010.
    if (spec.alternate && magnitude != 0) {
        if (base == 16)
            prefix += upper ? u"0X" : u"0x";
        else if (base == 8 && (body.empty() || body[0] != u'0'))
            body.insert(0, 1, u'0');
    }
    // A precision switches zero padding off, as in C.
    emitField(out, spec, prefix, body, spec.precision < 0);
}

void emitDouble(std::u16string& out, const Spec& spec, double value, char conversion)
{
    const bool upper = conversion == 'E' || conversion == 'G' || conversion == 'F';
    std::u16string prefix;
    // signbit also sees the sign of negative zero, which a comparison with zero would miss: %.1f
    // of -0.0 gives -0.0.
    if (std::signbit(value))
        prefix = u"-";
    else if (spec.plus)
        prefix = u"+";
    else if (spec.space)
        prefix = u" ";
    const double magnitude = std::fabs(value);

    std::u16string body;
    // Infinity and NaN take a sign and a width but no zero padding: %06f of infinity gives three
    // spaces and inf.
    if (std::isnan(value) || std::isinf(value)) {
        body = std::isnan(value) ? (upper ? u"NAN" : u"nan") : (upper ? u"INF" : u"inf");
        emitField(out, spec, prefix, body, false);
        return;
    }

    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::chars_format style = std::chars_format::fixed;
    switch (conversion) {
    case 'e':
    case 'E':
        style = std::chars_format::scientific;
        break;
    case 'g':
    case 'G':
        style = std::chars_format::general;
        break;
    default:
        break;
    }
    // Large fixed values need more room than the usual buffer.
    std::string buffer(400 + size_t(precision), '\0');
    // std::to_chars ignores the locale, so the decimal mark stays a point. The largest double has
    // 309 digits before the point, which the buffer holds with the precision on top. In general
    // style a precision of zero counts as one significant digit, as in C.
    auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, style,
                                (style == std::chars_format::general && precision == 0) ? 1 : precision);
    if (result.ec != std::errc()) {
        body = u"?";
    } else {
        appendAscii(body, buffer.data(), size_t(result.ptr - buffer.data()));
    }
    if (spec.alternate && body.find(u'.') == std::u16string::npos && style == std::chars_format::fixed)
        body += u'.';
    if (upper)
        for (char16_t& ch : body)
            if (ch == u'e')
                ch = u'E';
    emitField(out, spec, prefix, body, true);
}

// Both forms must be zero-terminated, since no length is given, and the caller has to test for
// null first.
template <typename Char>
std::u16string decodeString(const Char* text)
{
    if constexpr (sizeof(Char) == 1) {
        return QString::fromUtf8(text).toStdU16String();
    } else {
        return std::u16string(text);
    }
}

// Goes through the pattern once. Each conversion is parsed as flags, width, precision, length and
// letter, and its arguments are fetched in that order: %*.*f takes the width, the precision and
// then the value. A null pattern gives an empty text.
template <typename Char>
std::u16string formatWith(const Char* pattern, va_list args)
{
    std::u16string out;
    if (!pattern)
        return out;
    const bool narrowPattern = sizeof(Char) == 1;
    const Char* p = pattern;
    while (*p) {
        if (*p != Char('%')) {
            if constexpr (sizeof(Char) == 1) {
                // Copy a run of UTF-8 at once so multi-byte sequences decode whole.
                const Char* start = p;
                while (*p && *p != Char('%'))
                    ++p;
                out += QString::fromUtf8(start, qsizetype(p - start)).toStdU16String();
            } else {
                out += char16_t(*p++);
            }
            continue;
        }
        const Char* conversionStart = p++;
        if (*p == Char('%')) {
            out += u'%';
            ++p;
            continue;
        }
        Spec spec;
        // Flags may come in any order and may repeat. Zeros are used up here, so a literal width
        // starts with another digit.
        for (;; ++p) {
            if (*p == Char('-'))
                spec.left = true;
            else if (*p == Char('+'))
                spec.plus = true;
            else if (*p == Char(' '))
                spec.space = true;
            else if (*p == Char('0'))
                spec.zero = true;
            else if (*p == Char('#'))
                spec.alternate = true;
            else
                break;
        }
        if (*p == Char('*')) {
            spec.width = va_arg(args, int);
            // A negative width from the arguments means left alignment, as in C: -8 acts like the
            // minus flag with a width of 8.
            if (spec.width < 0) {
                spec.left = true;
                spec.width = -spec.width;
            }
            ++p;
        } else {
            // The cap is applied after each digit, so the multiplication cannot overflow an int
            // however many digits the pattern holds.
            while (*p >= Char('0') && *p <= Char('9'))
                spec.width = std::min(spec.width * 10 + int(*p++ - Char('0')), 100000);
        }
        if (*p == Char('.')) {
            ++p;
            spec.precision = 0;
            if (*p == Char('*')) {
                // A negative value is kept and later reads as no precision given.
                spec.precision = va_arg(args, int);
                ++p;
            } else {
                while (*p >= Char('0') && *p <= Char('9'))
                    spec.precision = std::min(spec.precision * 10 + int(*p++ - Char('0')), 100000);
            }
        }
        if (*p == Char('h')) {
            spec.length = Length::Short;
            ++p;
            if (*p == Char('h'))
                ++p;
        } else if (*p == Char('l')) {
            ++p;
            // A single l still fetches an int. A 64-bit argument needs ll, I64 or z, because
            // reading an argument with the wrong size is undefined.
            spec.length = Length::Long;
            if (*p == Char('l')) {
                spec.length = Length::LongLong;
                ++p;
            }
        } else if (*p == Char('I') && p[1] == Char('6') && p[2] == Char('4')) {
            spec.length = Length::LongLong;
            p += 3;
        } else if (*p == Char('z')) {
            spec.length = Length::LongLong;
            ++p;
        }

        const Char conversion = *p;
        // The pattern ended inside a conversion: formatting stops and the unfinished part is left
        // out.
        if (!conversion)
            break;
        ++p;
        switch (conversion) {
        case Char('d'):
        case Char('i'): {
            const int64_t value =
                spec.length == Length::LongLong ? int64_t(va_arg(args, long long)) : int64_t(va_arg(args, int));
            // The argument arrives promoted to int, so h cuts it back to 16 bits here: %hd of
            // 70000 gives 4464.
            const int64_t narrowed = spec.length == Length::Short ? int64_t(int16_t(value)) : value;
            // Subtracting in unsigned arithmetic is defined for the lowest int64_t too, whose
            // signed negation would overflow.
            const uint64_t magnitude = narrowed < 0 ? uint64_t(0) - uint64_t(narrowed) : uint64_t(narrowed);
            emitInteger(out, spec, narrowed < 0, magnitude, 10, false);
            break;
        }
        case Char('u'):
        case Char('x'):
        case Char('X'):
        case Char('o'): {
            uint64_t value = spec.length == Length::LongLong ? uint64_t(va_arg(args, unsigned long long))
                                                             : uint64_t(va_arg(args, unsigned int));
            if (spec.length == Length::Short)
                value = uint16_t(value);
            const int base = conversion == Char('u') ? 10 : conversion == Char('o') ? 8 : 16;
            emitInteger(out, spec, false, value, base, conversion == Char('X'));
            break;
        }
        case Char('f'):
        case Char('F'):
        case Char('e'):
        case Char('E'):
        case Char('g'):
        case Char('G'):
            emitDouble(out, spec, va_arg(args, double), char(conversion));
            break;
        case Char('c'): {
            const int value = va_arg(args, int);
            std::u16string text(1, char16_t(value));
            emitText(out, spec, text);
            break;
        }
        case Char('s'):
        case Char('S'): {
            // Wide forms: %s and %ls are 16-bit text, %hs is 8-bit.
            // 8-bit form: %s and %hs are 8-bit text, %ls is 16-bit.
            bool wide = narrowPattern ? spec.length == Length::Long : spec.length != Length::Short;
            // %S takes the opposite width to %s with the same prefix, so a plain %S means 16-bit
            // text in an 8-bit pattern and 8-bit text in a 16-bit one.
            if (conversion == Char('S'))
                wide = !wide;
            std::u16string text;
            if (wide) {
                const char16_t* value = va_arg(args, const char16_t*);
                text = value ? decodeString(value) : u"(null)";
            } else {
                const char* value = va_arg(args, const char*);
                text = value ? decodeString(value) : u"(null)";
            }
            emitText(out, spec, text);
            break;
        }
        default:
            // Not part of the subset: keep the text as written, consume nothing.
            for (const Char* c = conversionStart; c < p; ++c)
                out += char16_t(*c);
            break;
        }
    }
    return out;
}

// Reads the arguments from a copy, so the caller's list is left where it was.
template <typename Char>
std::u16string formatFromCopy(const Char* pattern, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    std::u16string text = formatWith(pattern, copy);
    va_end(copy);
    return text;
}

} // namespace

std::u16string odFormatPrintf(const char16_t* pattern, va_list args)
{
    return formatFromCopy(pattern, args);
}

std::u16string odFormatPrintf(const char* pattern, va_list args)
{
    return formatFromCopy(pattern, args);
}

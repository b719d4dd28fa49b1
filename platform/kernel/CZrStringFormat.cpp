// The kernel string's formatting: the shared printf subset of OdFormat, and
// the comparison of a translation's conversions with its source's.
#include "platform/kernel/CZrString.h"

#include "platform/drawing/OdFormat.h"

#include <QString>

CZrString& CZrString::format(const char16_t* pattern, ...)
{
    va_list args;
    va_start(args, pattern);
    vformat(pattern, args);
    va_end(args);
    return *this;
}

// Replaces the whole text. The argument list is used up by the call, and ending it stays with the
// caller, as format and formatted do.
CZrString& CZrString::vformat(const char16_t* pattern, va_list args)
{
    m_text = odFormatPrintf(pattern, args);
    return *this;
}

CZrString& CZrString::vformatA(const char* pattern, va_list args)
{
    m_text = odFormatPrintf(pattern, args);
    return *this;
}

CZrString CZrString::formatted(const char16_t* pattern, ...)
{
    CZrString result;
    va_list args;
    va_start(args, pattern);
    result.vformat(pattern, args);
    va_end(args);
    return result;
}

// Collects each conversion as written: "%5.1f of %d%%" gives "%5.1f" and "%d". A space counts as a
// flag, so "50% off" yields "% o", and a lone percent sign at the end yields "%".
std::vector<CZrString> CZrString::Conversions(const CZrString& pattern)
{
    std::vector<CZrString> found;
    const std::u16string& text = pattern.str();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'%')
            continue;
        if (i + 1 < text.size() && text[i + 1] == u'%') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // Flags, width, precision and length letters, up to the conversion letter.
        while (end < text.size() &&
               (std::u16string_view(u"-+ #0123456789.*hlIz").find(text[end]) != std::u16string_view::npos))
            ++end;
        if (end < text.size())
            ++end;
        found.emplace_back(std::u16string_view(text).substr(i, end - i));
        // The loop's own increment then lands on the first character after the conversion.
        i = end - 1;
    }
    return found;
}

// Spelling and order must both match: "%5d" for "%d", or two conversions swapped, falls back to
// the source.
CZrString CZrString::SafeTranslation(const CZrString& source, const CZrString& translation)
{
    return Conversions(source) == Conversions(translation) ? translation : source;
}

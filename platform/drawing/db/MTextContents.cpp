/*
 * Reads the contents once from left to right and builds the shown text in a second string. Each
 * turn of the loop takes a plain character, a "%%" sign or a backslash code, and leaves the index
 * on the last character used, for the loop's own step to move past. Case matters in the codes:
 * "\P" breaks the line, while "\p" carries a value that is dropped.
 */
#include "platform/drawing/db/MTextContents.h"

#include <string>

namespace mtext_contents {

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The value of a digit that IsHexDigit has accepted. The tests rely on the character order:
// digits, then capitals, then small letters.
unsigned HexValue(char16_t c)
{
    return c <= u'9' ? unsigned(c - u'0') : c <= u'F' ? unsigned(c - u'A' + 10) : unsigned(c - u'a' + 10);
}

// The codes that carry a value up to the next ";".
bool TakesValue(char16_t code)
{
    switch (code) {
    case u'A':
    case u'C':
    case u'c':
    case u'F':
    case u'f':
    case u'H':
    case u'Q':
    case u'T':
    case u'W':
    case u'p':
        return true;
    default:
        return false;
    }
}

} // namespace mtext_contents

OdString mtextPlainText(const OdString& contents)
{
    const std::u16string& in = contents.text();
    std::u16string out;
    out.reserve(in.size());
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = in[i];
        // Only bare braces get here; an escaped one is consumed together with its backslash
        // further down.
        if (c == u'{' || c == u'}')
            continue;
        if (c == u'%' && i + 2 < n && in[i + 1] == u'%') {
            const char16_t which = in[i + 2];
            const char16_t sign = which == u'd' || which == u'D'   ? u'\u00B0'
                                  : which == u'p' || which == u'P' ? u'\u00B1'
                                  : which == u'c' || which == u'C' ? u'\u2300'
                                  : which == u'%'                  ? u'%'
                                                                   : 0;
            // With no sign found, the "%" goes on as plain text. "%%%" gives a single "%".
            if (sign) {
                out.push_back(sign);
                i += 2;
                continue;
            }
        }
        // A backslash that ends the contents has no code after it and is kept as it stands.
        if (c != u'\\' || i + 1 >= n) {
            out.push_back(c);
            continue;
        }
        const char16_t code = in[++i];
        switch (code) {
        case u'P':
        case u'N':
            out.push_back(u'\n');
            break;
        case u'~':
            out.push_back(u'\u00A0');
            break;
        case u'\\':
        case u'{':
        case u'}':
            out.push_back(code);
            break;
        case u'L':
        case u'l':
        case u'O':
        case u'o':
        case u'K':
        case u'k':
            break;
        case u'U':
            // "\U+XXXX": one character by its number.
            if (i + 5 < n && in[i + 1] == u'+' && mtext_contents::IsHexDigit(in[i + 2]) &&
                mtext_contents::IsHexDigit(in[i + 3]) && mtext_contents::IsHexDigit(in[i + 4]) &&
                mtext_contents::IsHexDigit(in[i + 5])) {
                unsigned value = 0;
                for (std::size_t k = i + 2; k < i + 6; ++k)
                    value = value * 16 + mtext_contents::HexValue(in[k]);
                // "\U+00B0" gives 176, the degree sign. Four digits fill exactly one UTF-16 unit.
                out.push_back(static_cast<char16_t>(value));
                i += 5;
            } else {
                out.push_back(code);
            }
            break;
        case u'S': {
            // A stacked fraction up to ";": its parts joined by "/".
            std::size_t end = i + 1;
            for (; end < n && in[end] != u';'; ++end) {
                char16_t part = in[end];
                if (part == u'\\' && end + 1 < n) {
                    out.push_back(in[++end]);
                    continue;
                }
                out.push_back(part == u'^' || part == u'#' ? u'/' : part);
            }
            // Now on the ";", or at the end of the contents when none follows.
            i = end;
            break;
        }
        default:
            if (mtext_contents::TakesValue(code)) {
                // For "\H2x;" this passes over "2x". Without a ";" the rest of the contents is
                // taken as the value.
                while (i + 1 < n && in[i + 1] != u';')
                    ++i;
                ++i; // the ";" itself
            } else {
                // A code this reader does not know shows as it stands.
                out.push_back(u'\\');
                out.push_back(code);
            }
            break;
        }
    }
    return OdString(out);
}

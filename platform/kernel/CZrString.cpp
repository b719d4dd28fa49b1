/*
 * Implements searching, slicing, trimming, replacing, splitting and HTML escaping on one UTF-16
 * string, plus its conversions to and from QString and UTF-8. Positions and lengths count code
 * units, so a character outside the basic plane counts as two. Searches answer -1 when nothing is
 * found, and out-of-range positions and counts are clipped or ignored rather than thrown on.
 * Slices and splits return new strings, while the trimming, case and escaping calls change the
 * text in place and return it for chaining. Case changes and case-blind comparison go through Qt,
 * and UTF-8 input is decoded by QString.
 */
#include "platform/kernel/CZrString.h"

#include <QStringView>

#include <algorithm>

namespace {

// Just these six ASCII characters count; a no-break space, for example, survives trimming.
bool isWhiteSpace(char16_t ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

// The view borrows the string's buffer, so it must not outlive the string or a change to it.
QStringView asView(const std::u16string& text)
{
    return QStringView(text.data(), qsizetype(text.size()));
}

int sign(int value)
{
    return (value > 0) - (value < 0);
}

} // namespace

CZrString::CZrString(const char16_t* text)
{
    if (text)
        m_text = text;
}

// The length is taken as given, so embedded null characters are kept. A null pointer or a length
// of zero or less gives an empty text.
CZrString::CZrString(const char16_t* text, int length)
{
    if (text && length > 0)
        m_text.assign(text, size_t(length));
}

CZrString::CZrString(const char* utf8)
{
    if (utf8)
        *this = from_ansi_str(std::string_view(utf8));
}

CZrString::CZrString(const QString& text) : m_text(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()))
{}

QString CZrString::toQString() const
{
    return QString(reinterpret_cast<const QChar*>(m_text.data()), qsizetype(m_text.size()));
}

int CZrString::compare(const CZrString& other) const
{
    // Reduced to -1, 0 or 1, since the library promises only the sign of its result.
    return sign(m_text.compare(other.m_text));
}

int CZrString::compareNoCase(const CZrString& other) const
{
    return sign(asView(m_text).compare(asView(other.m_text), Qt::CaseInsensitive));
}

int CZrString::find(const CZrString& what, int start) const
{
    // A start equal to the length is allowed here, so an empty search text is found at the very
    // end. The single-character search below has nothing to find there and answers -1.
    if (start < 0 || size_t(start) > m_text.size())
        return -1;
    const size_t at = m_text.find(what.m_text, size_t(start));
    return at == std::u16string::npos ? -1 : int(at);
}

int CZrString::find(char16_t ch, int start) const
{
    if (start < 0 || size_t(start) >= m_text.size())
        return -1;
    const size_t at = m_text.find(ch, size_t(start));
    return at == std::u16string::npos ? -1 : int(at);
}

int CZrString::reverseFind(char16_t ch) const
{
    const size_t at = m_text.rfind(ch);
    return at == std::u16string::npos ? -1 : int(at);
}

// Builds the result apart from the text and resumes after each match, so inserted text is not
// searched again: replacing "a" with "aa" in "aba" gives "aabaa" and answers 2. Since m_text
// changes only at the end, either argument may be this same string.
int CZrString::replace(const CZrString& from, const CZrString& to)
{
    // An empty search text would match at the same position forever.
    if (from.m_text.empty())
        return 0;
    int count = 0;
    std::u16string result;
    size_t position = 0;
    for (;;) {
        const size_t at = m_text.find(from.m_text, position);
        if (at == std::u16string::npos)
            break;
        result.append(m_text, position, at - position);
        result += to.m_text;
        position = at + from.m_text.size();
        ++count;
    }
    if (count) {
        result.append(m_text, position, std::u16string::npos);
        m_text = std::move(result);
    }
    return count;
}

int CZrString::replace(char16_t from, char16_t to)
{
    int count = 0;
    for (char16_t& ch : m_text) {
        if (ch == from) {
            ch = to;
            ++count;
        }
    }
    return count;
}

CZrString CZrString::left(int count) const
{
    return CZrString(m_text.substr(0, size_t(std::max(count, 0))));
}

CZrString CZrString::right(int count) const
{
    // Clipping to the length keeps the subtraction below from wrapping: right(10) of "abcd" takes
    // 4 and starts at 0.
    const size_t n = std::min(size_t(std::max(count, 0)), m_text.size());
    return CZrString(m_text.substr(m_text.size() - n));
}

CZrString CZrString::mid(int start, int count) const
{
    // A negative start moves to 0 without shortening the count, so mid(-2, 3) of "abcdef" is
    // "abc".
    if (start < 0)
        start = 0;
    if (size_t(start) >= m_text.size())
        return CZrString();
    return CZrString(m_text.substr(size_t(start), count < 0 ? std::u16string::npos : size_t(count)));
}

CZrString& CZrString::trimRight()
{
    while (!m_text.empty() && isWhiteSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

CZrString& CZrString::trimRightW(const CZrString& chars)
{
    // With "0" as the set, "12.500" has its last other character at 3 and is cut from 4, leaving
    // "12.5". A text made up wholly of the set becomes empty.
    const size_t last = m_text.find_last_not_of(chars.m_text);
    m_text.erase(last == std::u16string::npos ? 0 : last + 1);
    return *this;
}

CZrString& CZrString::trimLeft()
{
    size_t first = 0;
    while (first < m_text.size() && isWhiteSpace(m_text[first]))
        ++first;
    m_text.erase(0, first);
    return *this;
}

CZrString& CZrString::trimLeftW(const CZrString& chars)
{
    const size_t first = m_text.find_first_not_of(chars.m_text);
    m_text.erase(0, first == std::u16string::npos ? m_text.size() : first);
    return *this;
}

// Uses Unicode case mapping, which can change the length: a German sharp s becomes "SS".
CZrString& CZrString::makeUpper()
{
    *this = CZrString(toQString().toUpper());
    return *this;
}

CZrString& CZrString::makeLower()
{
    *this = CZrString(toQString().toLower());
    return *this;
}

int CZrString::deleteChars(int position, int count)
{
    if (position >= 0 && count > 0 && size_t(position) < m_text.size())
        m_text.erase(size_t(position), size_t(count));
    return getLength();
}

int CZrString::remove(char16_t ch)
{
    const size_t before = m_text.size();
    std::erase(m_text, ch);
    return int(before - m_text.size());
}

int CZrString::insert(int position, const CZrString& text)
{
    // A negative position inserts at the front and one past the end appends.
    const size_t at = std::clamp<size_t>(size_t(std::max(position, 0)), 0, m_text.size());
    m_text.insert(at, text.m_text);
    return getLength();
}

std::vector<CZrString> CZrString::SplitW(const CZrString& separator) const
{
    std::vector<CZrString> parts;
    if (separator.m_text.empty()) {
        if (!m_text.empty())
            parts.emplace_back(m_text);
        return parts;
    }
    size_t position = 0;
    for (;;) {
        const size_t at = m_text.find(separator.m_text, position);
        const size_t end = at == std::u16string::npos ? m_text.size() : at;
        // Adjacent, leading and trailing separators give empty ranges, which are skipped: "a,,b,"
        // split at "," gives "a" and "b".
        if (end > position)
            parts.emplace_back(std::u16string_view(m_text).substr(position, end - position));
        if (at == std::u16string::npos)
            break;
        position = at + separator.m_text.size();
    }
    return parts;
}

namespace {

size_t FindMarkup(std::u16string_view text, size_t from)
{
    for (size_t at = from; at < text.size(); ++at) {
        const char16_t ch = text[at];
        if (ch == u'&' || ch == u'<' || ch == u'>' || ch == u'"')
            return at;
    }
    return std::u16string_view::npos;
}

} // namespace

// An ampersand is escaped whatever follows it, so encoding a text twice turns "&lt;" into
// "&amp;lt;". The text must not view the buffer of out, which may move while it grows.
void CZrString::AppendEncodedHTML(std::u16string& out, std::u16string_view text)
{
    // Plain runs go across whole; only the marked characters are replaced.
    for (size_t position = 0;;) {
        const size_t at = FindMarkup(text, position);
        out.append(text.substr(position, at == std::u16string_view::npos ? at : at - position));
        if (at == std::u16string_view::npos)
            return;
        switch (text[at]) {
        case u'&':
            out += u"&amp;";
            break;
        case u'<':
            out += u"&lt;";
            break;
        case u'>':
            out += u"&gt;";
            break;
        default:
            out += u"&quot;";
            break;
        }
        position = at + 1;
    }
}

CZrString& CZrString::EncodeHTML()
{
    // Most text shown on the command line has nothing to escape. Every prompt
    // and answer passes here, so the marked characters are sought directly.
    if (FindMarkup(m_text, 0) == std::u16string::npos)
        return *this;
    std::u16string result;
    // The extra 16 units are headroom for a few replacements, not a limit.
    result.reserve(m_text.size() + 16);
    AppendEncodedHTML(result, m_text);
    m_text = std::move(result);
    return *this;
}

std::string CZrString::ansi_str() const
{
    return toQString().toStdString();
}

CZrString CZrString::from_ansi_str(const char* utf8)
{
    return utf8 ? from_ansi_str(std::string_view(utf8)) : CZrString();
}

// The length comes from the view, so null bytes inside it are kept; malformed UTF-8 turns into
// replacement characters.
CZrString CZrString::from_ansi_str(std::string_view utf8)
{
    return CZrString(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

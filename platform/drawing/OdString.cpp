/*
 * Builds, compares, cuts and edits text held as UTF-16 in one std::u16string. Narrow and QString
 * text is converted on the way in, and toQString() and toUtf8() convert it back on the way out.
 * Positions and lengths count code units, so a character outside the basic plane takes two. Signed
 * positions are checked or clamped here before they become std::size_t, where a negative value
 * would turn into a huge one. Editing methods change the object itself, while mid(), left() and
 * right() return new strings.
 */
#include "platform/drawing/OdString.h"

#include "platform/drawing/OdFormat.h"

#include "platform/drawing/OdNumberFormat.h"

#include <QChar>

#include <algorithm>
#include <cstdio>
#include <ostream>

const OdString OdString::kEmpty;

namespace {

// The size is passed along with the pointer so that text containing a zero unit is copied whole.
std::u16string fromQString(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// Only these six ASCII characters count as blank; a no-break space, for one, survives trimming.
bool isSpace(OdChar ch)
{
    return ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r' || ch == u'\v' || ch == u'\f';
}

} // namespace

OdChar odFoldCaseBeyondAscii(OdChar ch)
{
    // One unit gives one unit: a letter whose capital form needs two, such as U+00DF, comes back
    // unchanged.
    return static_cast<OdChar>(QChar(ch).toUpper().unicode());
}

// Folds unit by unit, so the result is as long as the input and positions in one hold for the
// other.
std::u16string odFoldCase(std::u16string_view text)
{
    std::u16string folded(text);
    for (auto& ch : folded)
        ch = odFoldCase(ch);
    return folded;
}

OdString::OdString(const OdChar* text) : m_text(text ? text : u"") {}

OdString::OdString(const OdChar* text, std::size_t length)
    : m_text(text ? std::u16string(text, length) : std::u16string())
{}

OdString::OdString(OdChar ch, std::size_t count) : m_text(count, ch) {}

OdString::OdString(const char* text) : OdString(text, CP_DEFAULT_PLATFORM) {}

// Null gives an empty string. Latin-1 maps each byte to the unit of the same value, so byte 0xE9
// becomes U+00E9; read as UTF-8, a lone 0xE9 is malformed and becomes U+FFFD.
OdString::OdString(const char* text, OdCodePageId codePage)
{
    if (!text)
        return;
    // Every code page but the undefined one reads as the platform default here:
    // this system writes and expects UTF-8 for narrow text.
    if (codePage == CP_UNDEFINED)
        m_text = fromQString(QString::fromLatin1(text));
    else
        m_text = fromQString(QString::fromUtf8(text));
}

OdString::OdString(const QString& text) : m_text(fromQString(text)) {}

OdString OdString::fromUtf8(std::string_view text)
{
    // The view's own size bounds the read, so the bytes need no terminating zero.
    return OdString(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

int OdString::compare(const OdString& other) const
{
    const int r = m_text.compare(other.m_text);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int OdString::compare(const OdChar* other) const
{
    // The conversion turns a null pointer into an empty string, so null compares equal to empty
    // text.
    return compare(OdString(other));
}

int OdString::iCompare(const OdString& other) const
{
    const std::size_t n = std::min(m_text.size(), other.m_text.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folding goes to upper case, which affects order as well as equality: "a" sorts before
        // "_" here (0x41 < 0x5F), while compare() puts it after (0x61 > 0x5F).
        const OdChar a = odFoldCase(m_text[i]);
        const OdChar b = odFoldCase(other.m_text[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // The common part is equal, so the shorter text sorts first.
    if (m_text.size() == other.m_text.size())
        return 0;
    return m_text.size() < other.m_text.size() ? -1 : 1;
}

int OdString::iCompare(const OdChar* other) const
{
    return iCompare(OdString(other));
}

OdString& OdString::makeUpper()
{
    // Converting the whole string can change its length, as U+00DF becomes "SS"; odFoldCase()
    // never does that.
    m_text = fromQString(toQString().toUpper());
    return *this;
}

OdString& OdString::makeLower()
{
    m_text = fromQString(toQString().toLower());
    return *this;
}

OdString OdString::mid(int start) const
{
    return mid(start, getLength());
}

OdString OdString::mid(int start, int count) const
{
    // A negative start moves to 0 without shortening count: mid(-2, 3) of "abcd" is "abc".
    start = std::max(start, 0);
    if (count <= 0 || start >= getLength())
        return OdString();
    // substr() stops at the end of the text, so a count that is too large is harmless.
    return OdString(m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
}

OdString OdString::left(int count) const
{
    return mid(0, count);
}

OdString OdString::right(int count) const
{
    // Keeps the start computed below within the text: asking for 10 of 4 characters yields all 4,
    // and a negative count yields none.
    count = std::clamp(count, 0, getLength());
    return mid(getLength() - count, count);
}

int OdString::find(OdChar ch, int start) const
{
    if (start < 0 || start >= getLength())
        return -1;
    const auto pos = m_text.find(ch, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OdString::find(const OdString& sub, int start) const
{
    // Unlike the single-character search, a start equal to the length is allowed, because an empty
    // sub is found there: searching "abc" for "" from 3 gives 3.
    if (start < 0 || start > getLength())
        return -1;
    const auto pos = m_text.find(sub.m_text, static_cast<std::size_t>(start));
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int OdString::reverseFind(OdChar ch) const
{
    const auto pos = m_text.rfind(ch);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

OdString& OdString::trimLeft()
{
    std::size_t i = 0;
    while (i < m_text.size() && isSpace(m_text[i]))
        ++i;
    m_text.erase(0, i);
    return *this;
}

OdString& OdString::trimRight()
{
    while (!m_text.empty() && isSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

OdString& OdString::trimLeft(OdChar ch)
{
    std::size_t i = 0;
    while (i < m_text.size() && m_text[i] == ch)
        ++i;
    m_text.erase(0, i);
    return *this;
}

OdString& OdString::trimRight(OdChar ch)
{
    while (!m_text.empty() && m_text.back() == ch)
        m_text.pop_back();
    return *this;
}

int OdString::replace(OdChar oldCh, OdChar newCh)
{
    int n = 0;
    for (auto& c : m_text)
        if (c == oldCh) {
            c = newCh;
            ++n;
        }
    return n;
}

int OdString::replace(const OdString& oldText, const OdString& newText)
{
    // An empty search text is found at every position, so the loop below would never end.
    if (oldText.isEmpty())
        return 0;
    int n = 0;
    std::size_t pos = 0;
    while ((pos = m_text.find(oldText.m_text, pos)) != std::u16string::npos) {
        m_text.replace(pos, oldText.m_text.size(), newText.m_text);
        // Skips the inserted text so that it is not searched again. Replacing "a" with "aa" in
        // "aba" gives "aabaa" and a count of 2; without the skip it would go on forever.
        pos += newText.m_text.size();
        ++n;
    }
    return n;
}

int OdString::remove(OdChar ch)
{
    const auto before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int OdString::insert(int index, const OdString& text)
{
    // An index outside the text inserts at the nearer end. The return value is the new length, not
    // the position.
    index = std::clamp(index, 0, getLength());
    m_text.insert(static_cast<std::size_t>(index), text.m_text);
    return getLength();
}

int OdString::deleteChars(int index, int count)
{
    // An index outside the text deletes nothing, and a count running past the end deletes only up
    // to it.
    if (index >= 0 && index < getLength() && count > 0)
        m_text.erase(static_cast<std::size_t>(index), static_cast<std::size_t>(count));
    return getLength();
}

OdString& OdString::format(const OdChar* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    formatV(fmt, args);
    va_end(args);
    return *this;
}

OdString& OdString::formatV(const OdChar* fmt, va_list args)
{
    // The caller keeps ownership of args and must call va_end itself, as format() does.
    m_text = odFormatPrintf(fmt, args);
    return *this;
}

QString OdString::toQString() const
{
    return QString(reinterpret_cast<const QChar*>(m_text.data()), static_cast<qsizetype>(m_text.size()));
}

std::string OdString::toUtf8() const
{
    return toQString().toStdString();
}

void PrintTo(const OdString& text, std::ostream* out)
{
    *out << '"' << text.toUtf8() << '"';
}

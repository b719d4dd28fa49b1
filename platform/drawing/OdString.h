#pragma once

#include "platform/drawing/OdCodePageId.h"

#include <QHashFunctions>
#include <QString>

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

// One UTF-16 code unit; platform text is always UTF-16.
using OdChar = char16_t;

// Platform string: UTF-16 text with value semantics (copies are independent).
// compare() is exact, by code unit; iCompare() ignores case.
class OdString
{
public:
    OdString() = default;
    OdString(const OdChar* text);
    OdString(const OdChar* text, std::size_t length);
    OdString(OdChar ch, std::size_t count);
    OdString(std::u16string text) : m_text(std::move(text)) {}
    OdString(std::u16string_view text) : m_text(text) {}
    // Narrow text is UTF-8, the platform's default code page.
    OdString(const char* text);
    OdString(const char* text, OdCodePageId codePage);
    OdString(const QString& text);

    static OdString fromUtf8(std::string_view text);

    const OdChar* c_str() const { return m_text.c_str(); }
    const std::u16string& text() const { return m_text; }
    int getLength() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.empty(); }
    void empty() { m_text.clear(); }

    OdChar getAt(int index) const { return m_text.at(static_cast<std::size_t>(index)); }
    void setAt(int index, OdChar ch) { m_text.at(static_cast<std::size_t>(index)) = ch; }
    OdChar operator[](int index) const { return getAt(index); }

    // <0, 0, >0 as in strcmp.
    int compare(const OdString& other) const;
    int compare(const OdChar* other) const;
    int iCompare(const OdString& other) const;
    int iCompare(const OdChar* other) const;

    OdString& makeUpper();
    OdString& makeLower();
    OdString toUpper() const
    {
        OdString s(*this);
        return s.makeUpper();
    }
    OdString toLower() const
    {
        OdString s(*this);
        return s.makeLower();
    }

    OdString mid(int start) const;
    OdString mid(int start, int count) const;
    OdString left(int count) const;
    OdString right(int count) const;

    // -1 when absent.
    int find(OdChar ch, int start = 0) const;
    int find(const OdString& sub, int start = 0) const;
    int reverseFind(OdChar ch) const;

    OdString& trimLeft();
    OdString& trimRight();
    OdString& trimLeft(OdChar ch);
    OdString& trimRight(OdChar ch);
    int replace(OdChar oldCh, OdChar newCh);
    int replace(const OdString& oldText, const OdString& newText);
    int remove(OdChar ch);
    int insert(int index, const OdString& text);
    int deleteChars(int index, int count = 1);

    // printf-style formatting: %d %i %u %x %X %ld %lld %c %f %g %e %s %ls %S %hs %%.
    // Wide strings (%s, %ls, %S) are const OdChar*; %hs is UTF-8 const char*.
    OdString& format(const OdChar* fmt, ...);
    OdString& formatV(const OdChar* fmt, va_list args);

    // Kept for callers written against a platform with two representations.
    void syncUnicode() {}

    QString toQString() const;
    std::string toUtf8() const;
    operator QString() const { return toQString(); }

    OdString& operator+=(const OdString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    OdString& operator+=(const OdChar* other)
    {
        m_text += other ? other : u"";
        return *this;
    }
    OdString& operator+=(OdChar ch)
    {
        m_text += ch;
        return *this;
    }
    friend OdString operator+(OdString a, const OdString& b)
    {
        a += b;
        return a;
    }
    friend OdString operator+(OdString a, const OdChar* b)
    {
        a += b;
        return a;
    }
    friend OdString operator+(OdString a, OdChar b)
    {
        a += b;
        return a;
    }
    friend OdString operator+(const OdChar* a, const OdString& b)
    {
        OdString s(a);
        s += b;
        return s;
    }

    friend bool operator==(const OdString& a, const OdString& b) { return a.m_text == b.m_text; }
    friend bool operator==(const OdString& a, const OdChar* b) { return a.compare(b) == 0; }
    friend bool operator<(const OdString& a, const OdString& b) { return a.m_text < b.m_text; }

    static const OdString kEmpty;

private:
    std::u16string m_text;
};

// Test output: GoogleTest prints strings through this (UTF-8).
void PrintTo(const OdString& text, std::ostream* out);

// Case folding used wherever the platform compares names without case: plain
// ASCII inline (names are nearly always ASCII), the rest through the toolkit.
OdChar odFoldCaseBeyondAscii(OdChar ch);
inline OdChar odFoldCase(OdChar ch)
{
    if (ch < 0x80)
        return (ch >= u'a' && ch <= u'z') ? static_cast<OdChar>(ch - 0x20) : ch;
    return odFoldCaseBeyondAscii(ch);
}
std::u16string odFoldCase(std::u16string_view text);

inline std::size_t qHash(const OdString& s, std::size_t seed = 0)
{
    return qHash(QStringView(s.c_str(), s.getLength()), seed);
}

template <>
struct std::hash<OdString>
{
    std::size_t operator()(const OdString& s) const noexcept { return std::hash<std::u16string>()(s.text()); }
};

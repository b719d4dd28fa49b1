#pragma once

#include "platform/drawing/OdString.h"

#include <QString>

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The kernel's text type: UTF-16 code units, passed between every subsystem and
// converted to QString at the user-interface edge.
//
// Formatting (`format`, `vformat`, `vformatA`) is the project's own printf subset,
// independent of the process locale (decimals always use a point):
//   %ls  const char16_t*      %hs const char* (UTF-8)
//   %s   const char16_t* in the wide forms, const char* (UTF-8) in vformatA
//   %c   a character (int)    %d %i int     %u unsigned
//   %ld %lu %lx  32-bit values (the platform's long)
//   %lld %I64d %I64u %I64x  64-bit values
//   %x %X %o  unsigned, with '#' giving the 0x / 0X / 0 prefix
//   %f %lf %e %E %g %G  double
//   %%
// Flags '-', '+', ' ', '0', '#', a width and a precision ('*' too) are honoured.
// An unknown conversion is copied to the output as written.
class CZrString
{
public:
    using size_type = int;

    CZrString() = default;
    CZrString(const char16_t* text);
    CZrString(const char16_t* text, int length);
    CZrString(std::u16string text) : m_text(std::move(text)) {}
    CZrString(std::u16string_view text) : m_text(text) {}
    CZrString(char16_t ch, int count) : m_text(count > 0 ? size_t(count) : 0u, ch) {}
    // 8-bit text is taken as UTF-8 (the system code page on this platform).
    CZrString(const char* utf8);
    CZrString(const QString& text);

    CZrString(const OdString& text) : m_text(text.text()) {}

    QString toQString() const;
    static CZrString fromQString(const QString& text) { return CZrString(text); }
    OdString toOdString() const& { return OdString(m_text); }
    OdString toOdString() && { return OdString(std::move(m_text)); }
    operator OdString() const { return toOdString(); }

    const char16_t* c_str() const { return m_text.c_str(); }
    const std::u16string& str() const& { return m_text; }
    // A text about to go hands its buffer over instead of being copied.
    std::u16string str() && { return std::move(m_text); }
    std::u16string_view view() const { return m_text; }
    int getLength() const { return int(m_text.size()); }
    int GetLength() const { return getLength(); }
    bool isEmpty() const { return m_text.empty(); }
    bool IsEmpty() const { return isEmpty(); }
    void empty() { m_text.clear(); }
    char16_t getAt(int index) const { return m_text.at(size_t(index)); }
    char16_t operator[](int index) const { return m_text.at(size_t(index)); }

    // Exact code-unit order; every map keyed by CZrString uses it.
    int compare(const CZrString& other) const;
    int compareNoCase(const CZrString& other) const;
    bool equalNoCase(const CZrString& other) const { return compareNoCase(other) == 0; }

    // Position of the first occurrence at or after `start`, or -1.
    int find(const CZrString& what, int start = 0) const;
    int find(char16_t ch, int start = 0) const;
    int reverseFind(char16_t ch) const;

    // Replaces every occurrence; answers the number replaced.
    int replace(const CZrString& from, const CZrString& to);
    int replace(char16_t from, char16_t to);

    CZrString left(int count) const;
    CZrString right(int count) const;
    CZrString mid(int start, int count = -1) const;

    // Trimming without arguments removes white space; with `chars` any of them.
    CZrString& trimRight();
    CZrString& trimRightW(const CZrString& chars);
    CZrString& trimLeft();
    CZrString& trimLeftW(const CZrString& chars);
    CZrString& trim()
    {
        trimRight();
        return trimLeft();
    }

    CZrString& makeUpper();
    CZrString& makeLower();

    // Removes `count` characters from `position` (clipped to the text); answers the new length.
    int deleteChars(int position, int count = 1);
    // Removes every occurrence of `ch`; answers the number removed.
    int remove(char16_t ch);
    int insert(int position, const CZrString& text);

    // Splits at every occurrence of `separator` and drops the empty parts.
    std::vector<CZrString> SplitW(const CZrString& separator) const;

    // Escapes & < > " in place for rich-text panes.
    CZrString& EncodeHTML();
    // Appends `text` to `out` as EncodeHTML would make it.
    static void AppendEncodedHTML(std::u16string& out, std::u16string_view text);

    std::string ansi_str() const;
    static CZrString from_ansi_str(const char* utf8);
    static CZrString from_ansi_str(std::string_view utf8);

    CZrString& format(const char16_t* pattern, ...);
    CZrString& vformat(const char16_t* pattern, va_list args);
    CZrString& vformatA(const char* pattern, va_list args);
    // The formatted text without touching an object.
    static CZrString formatted(const char16_t* pattern, ...);
    // The conversions of a pattern in order ("%ls", "%08X" ...), "%%" left out.
    static std::vector<CZrString> Conversions(const CZrString& pattern);
    // The translation when its conversions equal the source's, else the source:
    // a translated pattern must never read arguments the caller did not pass.
    static CZrString SafeTranslation(const CZrString& source, const CZrString& translation);

    CZrString& operator+=(const CZrString& other)
    {
        m_text += other.m_text;
        return *this;
    }
    CZrString& operator+=(char16_t ch)
    {
        m_text += ch;
        return *this;
    }
    friend CZrString operator+(CZrString a, const CZrString& b)
    {
        a += b;
        return a;
    }

    friend bool operator==(const CZrString& a, const CZrString& b) { return a.m_text == b.m_text; }
    // Both types convert to each other; these keep mixed comparisons unambiguous.
    friend bool operator==(const CZrString& a, const OdString& b) { return a.m_text == b.text(); }
    friend bool operator<(const CZrString& a, const CZrString& b) { return a.compare(b) < 0; }
    friend auto operator<=>(const CZrString& a, const CZrString& b) { return a.m_text <=> b.m_text; }

private:
    std::u16string m_text;
};

template <>
struct std::hash<CZrString>
{
    size_t operator()(const CZrString& s) const noexcept { return std::hash<std::u16string>()(s.str()); }
};

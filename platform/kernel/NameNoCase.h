#pragma once

#include <QStringView>

#include <algorithm>
#include <string_view>

// Whether `name` is the word `upperAscii` (upper-case ASCII) without regard to
// case, exactly as the case-insensitive text comparison answers. Command and
// variable names are asked this on every command and are ASCII nearly always:
// those are compared in place, any other through the full case folding.
inline bool NameEqualsNoCase(std::u16string_view name, std::u16string_view upperAscii)
{
    if (std::any_of(name.begin(), name.end(), [](char16_t ch) { return ch >= 0x80; }))
        return QStringView(name.data(), qsizetype(name.size()))
                   .compare(QStringView(upperAscii.data(), qsizetype(upperAscii.size())), Qt::CaseInsensitive) == 0;
    return name.size() == upperAscii.size() &&
           std::equal(name.begin(), name.end(), upperAscii.begin(), [](char16_t ch, char16_t want) {
               return (ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch) == want;
           });
}

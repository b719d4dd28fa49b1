#include "services/LocaleCodePage.h"

#include "platform/drawing/OdCharMapper.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <string>

namespace {

// Upper case without separators, so "iso8859-2", "ISO_8859-2" and
// "ISO-8859-2" are one name.
std::string Folded(std::string_view name)
{
    std::string folded;
    for (char c : name)
        if (c != '-' && c != '_')
            folded += char(std::toupper(static_cast<unsigned char>(c)));
    return folded;
}

struct Charset
{
    const char* folded;
    int number;
};

// The names glibc reports for the character sets that have a code-page id.
constexpr std::array kCharsets{
    Charset{"UTF8", 65001},     Charset{"ANSIX3.41968", 20127}, Charset{"ASCII", 20127},    Charset{"USASCII", 20127},
    Charset{"ISO88591", 28591}, Charset{"ISO88592", 28592},     Charset{"ISO88593", 28593}, Charset{"ISO88594", 28594},
    Charset{"ISO88595", 28595}, Charset{"ISO88596", 28596},     Charset{"ISO88597", 28597}, Charset{"ISO88598", 28598},
    Charset{"ISO88599", 28599}, Charset{"CP1250", 1250},        Charset{"CP1251", 1251},    Charset{"CP1252", 1252},
    Charset{"CP1253", 1253},    Charset{"CP1254", 1254},        Charset{"CP1255", 1255},    Charset{"CP1256", 1256},
    Charset{"CP1257", 1257},    Charset{"CP437", 437},          Charset{"CP850", 850},      Charset{"CP852", 852},
    Charset{"CP866", 866},      Charset{"TIS620", 874},         Charset{"SHIFTJIS", 932},   Charset{"SJIS", 932},
    Charset{"GBK", 936},        Charset{"GB2312", 936},         Charset{"EUCKR", 949},      Charset{"BIG5", 950},
    Charset{"BIG5HKSCS", 950},
};

} // namespace

int CodePageNumberOfCharset(std::string_view charset)
{
    const std::string folded = Folded(charset);
    for (const Charset& known : kCharsets)
        if (folded == known.folded)
            return known.number;
    return 0;
}

OdCodePageId LocaleCodePage()
{
    // Read from the environment itself: the process's own locale is still
    // "C" until the Qt application sets it, and may be set later.
    locale_t locale = newlocale(LC_CTYPE_MASK, "", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        locale = newlocale(LC_CTYPE_MASK, "C", locale_t(nullptr));
    if (locale == locale_t(nullptr))
        return CP_UNDEFINED;
    const int number = CodePageNumberOfCharset(nl_langinfo_l(CODESET, locale));
    freelocale(locale);
    return OdCharMapper::systemCodePageToId(number);
}

#pragma once

#include "platform/drawing/OdCodePageId.h"

#include <string_view>

// The system's code page on Linux is the character set of the locale's
// LC_CTYPE (LANG, LC_CTYPE, LC_ALL), not a fixed setting of the machine.

// The operating-system code page number of a locale character-set name
// ("UTF-8", "ISO-8859-2", "ANSI_X3.4-1968" ...), compared without regard to
// case, '-' and '_'; 0 for a set no number stands for.
int CodePageNumberOfCharset(std::string_view charset);

// The drawing platform's id of the code page of the process's locale, as its
// environment gives it; CP_UNDEFINED for a character set without an id.
OdCodePageId LocaleCodePage();

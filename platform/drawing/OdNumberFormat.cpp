/*
 * Builds a printf spec from a format letter and a precision, then formats the real with the
 * calling thread switched briefly to the C locale.
 */
#include "platform/drawing/OdNumberFormat.h"

#include <clocale>
#include <cstdio>
#include <locale.h>

std::string odFormatDoubleC(const char* printfSpec, double value)
{
    // The process locale may use a comma; format under a private C locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const locale_t previous = uselocale(cLocale);
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, printfSpec, value);
    uselocale(previous);
    return buffer;
}

OdString odDToStr(double value, char format, int precision, int /*flags*/)
{
    if (format != 'f' && format != 'e' && format != 'g' && format != 'E' && format != 'G')
        format = 'f';
    if (precision < 0)
        precision = 6;
    // The largest double has 309 digits before the point; with 50 decimals, the point and a sign
    // that makes 361 characters, within the 512-byte buffer.
    if (precision > 50)
        precision = 50;
    char spec[16];
    std::snprintf(spec, sizeof spec, "%%.%d%c", precision, format);
    return OdString(odFormatDoubleC(spec, value).c_str());
}

/*
 * Reads setting text with Qt's locale-independent number parsers. The Try forms turn Qt's success
 * flag into an empty optional. Each plain number form calls its Try twin and puts zero in place of
 * the empty result, so its caller cannot tell unreadable text from a real 0.
 */
#include "sysvars/dictionary/SettingValueConverters.h"

#include <QString>

#include <cmath>
#include <limits>

bool ConvertSettingToBool(const CZrString& text)
{
    if (text.equalNoCase(CZrString(u"OFF")))
        return false;
    if (text.equalNoCase(CZrString(u"ON")))
        return true;
    if (text.equalNoCase(CZrString(u"1")))
        return true;
    if (text.equalNoCase(CZrString(u"0")))
        return false;
    // Text that matches none of the words, such as "yes", "2" or an empty string, ends up false.
    return text.equalNoCase(CZrString(u"true"));
}

std::optional<short> TryConvertSettingToShort(const CZrString& text)
{
    // Parsing at 32 bits first lets 70000 arrive whole and fail the range test; a bare cast would
    // give 4464.
    const std::optional<std::int32_t> value = TryConvertSettingToInt(text);
    if (!value || *value < std::numeric_limits<short>::min() || *value > std::numeric_limits<short>::max())
        return std::nullopt;
    return static_cast<short>(*value);
}

short ConvertSettingToShort(const CZrString& text)
{
    return TryConvertSettingToShort(text).value_or(0);
}

// QString::toInt and its kin read base 10 in the C locale.
std::optional<std::int32_t> TryConvertSettingToInt(const CZrString& text)
{
    bool ok = false;
    const int value = text.toQString().toInt(&ok, 10);
    return ok ? std::optional<std::int32_t>(value) : std::nullopt;
}

std::int32_t ConvertSettingToInt(const CZrString& text)
{
    return TryConvertSettingToInt(text).value_or(0);
}

std::optional<std::uint32_t> TryConvertSettingToUnsigned(const CZrString& text)
{
    bool ok = false;
    const uint value = text.toQString().toUInt(&ok, 10);
    return ok ? std::optional<std::uint32_t>(value) : std::nullopt;
}

std::uint32_t ConvertSettingToUnsigned(const CZrString& text)
{
    return TryConvertSettingToUnsigned(text).value_or(0);
}

std::optional<double> TryConvertSettingToDouble(const CZrString& text)
{
    bool ok = false;
    const double value = text.toQString().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double ConvertSettingToDouble(const CZrString& text)
{
    return TryConvertSettingToDouble(text).value_or(0.0);
}

OdString ConvertSettingToOdString(const CZrString& text)
{
    return text.toOdString();
}

#pragma once

#include "platform/drawing/OdString.h"
#include "platform/kernel/CZrString.h"

#include <cstdint>
#include <optional>

// Turn the text of one setting of the profile group "variables" into the
// typed value of a mirrored variable, for the profile loader. Numbers are
// read in base 10 with the point as decimal separator, whatever the locale.
//
// The Convert... forms never fail: text that does not read gives false, 0 or
// 0.0. The TryConvert... forms say "unreadable" instead, so that the loader
// can fall back to the variable's default rather than store a made-up 0.

// True exactly for "ON", "1" and "true" in any letter case.
bool ConvertSettingToBool(const CZrString& text);

// A base-10 number in the 16-bit range; anything else (letters, "0x..",
// 70000) is unreadable: it is not cut down to its low 16 bits.
std::optional<short> TryConvertSettingToShort(const CZrString& text);
short ConvertSettingToShort(const CZrString& text);

// A base-10 number in the 32-bit signed range (line weights, proxy-image
// modes).
std::optional<std::int32_t> TryConvertSettingToInt(const CZrString& text);
std::int32_t ConvertSettingToInt(const CZrString& text);

// A base-10 number in the 32-bit unsigned range, for the unsigned variables
// (PREVIEW_WIDTH, PREVIEW_HEIGHT, MAXHATCHDENSITY): "4294967295" is read
// as it is written.
std::optional<std::uint32_t> TryConvertSettingToUnsigned(const CZrString& text);
std::uint32_t ConvertSettingToUnsigned(const CZrString& text);

// A real with the point as decimal separator; "1,5" is unreadable.
std::optional<double> TryConvertSettingToDouble(const CZrString& text);
double ConvertSettingToDouble(const CZrString& text);

// The text as it is, every character kept.
OdString ConvertSettingToOdString(const CZrString& text);

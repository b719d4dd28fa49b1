#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "sysvars/SysVarIds.h"

class OdString;

// Validity rules of the application-variable setters. Each is a pure
// predicate over the proposed value (only IsValidFolder looks outside, at
// the file system). The setter evaluates its variable's rule, named in the
// variable table, before handing the value to SetValue.
namespace sysvar_rules {

template <class T>
constexpr bool IsAlwaysValid(const T&)
{
    return true;
}

// Both bounds belong to the range; integers compare signed in their own
// width. A NaN is refused: it is neither inside nor outside a range, and a
// stored NaN would make every later comparison of the variable fail.
template <class T>
constexpr bool IsInRange(T value, T lo, T hi)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value))
            return false;
    }
    return !(value < lo) && !(value > hi);
}

// Enumerations of the platform (ProxyImage) compare as their 32-bit value.
template <class E, class B>
requires std::is_enum_v<E>
constexpr bool IsInRange(E value, B lo, B hi)
{
    const auto v = static_cast<std::int32_t>(value);
    return v >= static_cast<std::int32_t>(lo) && v <= static_cast<std::int32_t>(hi);
}

// 0 and -0 are accepted; a NaN is refused (see IsInRange).
template <class T>
constexpr bool IsNonNegative(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value))
            return false;
    }
    return !(value < 0);
}

// Only 0 and 1 are truth values. A bool can hold nothing else, so the rule
// matters where the value is still an integer: the dictionary applies it to a
// buffer's integer before converting (2 must not become true).
constexpr bool IsBoolean(std::int64_t value)
{
    return value == 0 || value == 1;
}

// The drawing-held switches that take only 0 and 1 (the others of type bool
// take any integer as a truth value); checked like IsBoolean.
constexpr bool TakesOnlyZeroOrOne(SysVarId id)
{
    return id == SysVarId::kGRIDMODE || id == SysVarId::kSNAPMODE || id == SysVarId::kSNAPSTYL ||
           id == SysVarId::kUCSFOLLOW || id == SysVarId::kUCSVP;
}

constexpr bool IsValidAcisVersion(short value)
{
    switch (value) {
    case 15:
    case 18:
    case 20:
    case 21:
    case 30:
    case 31:
    case 40:
    case 50:
    case 60:
    case 70:
        return true;
    default:
        return false;
    }
}

// The 24 thicknesses of the platform's lineweight list (hundredths of a
// millimetre) and its three special values: by layer, by block, default.
constexpr bool IsValidLineWeightValue(std::int32_t value)
{
    switch (value) {
    case 0:
    case 5:
    case 9:
    case 13:
    case 15:
    case 18:
    case 20:
    case 25:
    case 30:
    case 35:
    case 40:
    case 50:
    case 53:
    case 60:
    case 70:
    case 80:
    case 90:
    case 100:
    case 106:
    case 120:
    case 140:
    case 158:
    case 200:
    case 211:
    case -1:
    case -2:
    case -3:
        return true;
    default:
        return false;
    }
}

template <class E>
constexpr bool IsValidLineWeight(E value)
{
    return IsValidLineWeightValue(static_cast<std::int32_t>(value));
}

// True when a folder exists at the path; a relative path (the empty one
// included) is taken from the working folder; a file is not a folder.
bool IsValidFolder(const OdString& path);

} // namespace sysvar_rules

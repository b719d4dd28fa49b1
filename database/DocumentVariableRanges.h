#pragma once

#include "sysvars/SysVarIds.h"
#include <cmath>
#include <type_traits>
#include <numbers>

// Which values the set operations of the program's own document-held
// variables accept. The table of variables carries no rule for database rows,
// so the ranges live here, one branch per ranged variable; every other
// variable takes any value. Bounds are included. A NaN is refused wherever a
// range applies: it would never compare equal to itself afterwards.
namespace document_ranges {

template <class T>
constexpr bool IsNotNaN(const T& value)
{
    if constexpr (std::is_floating_point_v<T>)
        return !std::isnan(value);
    else
        return true;
}

template <class T>
constexpr bool IsInRange(const T& value, T lo, T hi)
{
    return IsNotNaN(value) && !(value < lo) && !(value > hi);
}

template <class T>
constexpr bool IsNonNegative(const T& value)
{
    return IsNotNaN(value) && !(value < T(0));
}

} // namespace document_ranges

template <SysVarId ID, class T>
constexpr bool IsValidDocumentValue(const T& value)
{
    using namespace document_ranges;
    if constexpr (ID == SysVarId::kCIRCLERAD || ID == SysVarId::kHPSCALE || ID == SysVarId::kHPSPACE ||
                  ID == SysVarId::kDONUTID || ID == SysVarId::kDONUTOD || ID == SysVarId::kFILLETRAD3D) {
        return IsNonNegative(value);
    } else if constexpr (ID == SysVarId::kCMDECHO || ID == SysVarId::kHPBOUND || ID == SysVarId::kHPDOUBLE ||
                         ID == SysVarId::kWRITESTAT) {
        return IsInRange<short>(value, 0, 1);
    } else if constexpr (ID == SysVarId::kHPDRAWORDER) {
        return IsInRange<short>(value, 0, 4);
    } else if constexpr (ID == SysVarId::kCMDACTIVE) {
        return IsInRange<short>(value, 0, 127);
    } else if constexpr (ID == SysVarId::kHPANG) {
        return IsInRange<double>(value, 0.0, 2 * std::numbers::pi);
    } else {
        return true;
    }
}

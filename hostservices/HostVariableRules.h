#pragma once

#include "sysvars/SysVarValidators.h"

// Validity rules by the table's RULE column. Integers and enumerations
// compare in their own type; the bounds are the table's literals.
#define HOST_RULE_IsAlwaysValid(TYPE, value, LO, HI) (static_cast<void>(value), true)
#define HOST_RULE_IsInRange(TYPE, value, LO, HI)                                                                       \
    sysvar_rules::IsInRange<TYPE>(value, static_cast<TYPE>(LO), static_cast<TYPE>(HI))
#define HOST_RULE_IsNonNegative(TYPE, value, LO, HI) sysvar_rules::IsNonNegative(value)
#define HOST_RULE_IsBoolean(TYPE, value, LO, HI) sysvar_rules::IsBoolean(value)
#define HOST_RULE_IsValidAcisVersion(TYPE, value, LO, HI) sysvar_rules::IsValidAcisVersion(value)
#define HOST_RULE_IsValidLineWeight(TYPE, value, LO, HI) sysvar_rules::IsValidLineWeight(value)
#define HOST_RULE_IsValidFolder(TYPE, value, LO, HI) sysvar_rules::IsValidFolder(value)

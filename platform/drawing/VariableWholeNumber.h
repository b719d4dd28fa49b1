#pragma once

#include "platform/drawing/OdResBuf.h"

#include <cstdint>

// A whole number as the new value of a variable whose present value is
// `current` (a 16-bit, 8-bit, 32-bit or unsigned 32-bit integer). Null when
// that kind cannot hold the number, or is no integer: a value out of range
// is refused, never cut to the variable's width (70000 is no 4464).
OdResBufPtr VariableWholeNumber(const OdResBuf& current, std::int64_t number);

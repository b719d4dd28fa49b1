#pragma once

#include "../AddOnLispFunctions.h"

// The symbol-table and polyline-fitting functions of the probe.
const ProbeFunction* TableProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free unless it is set to null.
bool ServeTableProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

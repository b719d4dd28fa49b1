#pragma once

#include "../AddOnLispFunctions.h"

// The probe's selection callback: installed, cleared, and what it was told.
const ProbeFunction* CallbackProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free unless it is set to null.
bool ServeCallbackProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

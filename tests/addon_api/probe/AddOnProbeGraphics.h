#pragma once

#include "../AddOnLispFunctions.h"

// The probe's functions for temporary vectors, the drag band, redraws and a
// drag that moves the set with the cursor.
const ProbeFunction* GraphicsProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free.
bool ServeGraphicsProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

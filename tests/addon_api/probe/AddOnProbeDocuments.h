#pragma once

#include "../AddOnLispFunctions.h"

// The geometry, document and view functions of the probe.
const ProbeFunction* DocumentProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free unless it is set to null.
bool ServeDocumentProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

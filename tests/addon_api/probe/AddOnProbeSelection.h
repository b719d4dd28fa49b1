#pragma once

#include "../AddOnLispFunctions.h"

// The probe's selection functions in both widths: the narrow selection
// request, the wide one with prompts of the add-on's own, and a member's
// selection record.
const ProbeFunction* SelectionProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free unless it is set to null.
bool ServeSelectionProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);
// Frees the lists the functions keep for the script; the add-on is going.
void ReleaseSelectionProbeLists(CZrAPI* api);

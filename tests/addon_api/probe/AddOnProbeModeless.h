#pragma once

#include "../AddOnLispFunctions.h"

// The probe's modeless dialog: a window of its own beside the drawing,
// registered with the program while it is open, closed when its drawing ends.
const ProbeFunction* ModelessProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free unless it is set to null.
bool ServeModelessProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);
// A notification the probe heard: the dialog closes with its drawing (6).
void ModelessProbeNotice(int32_t code, const char16_t* text);
// The probe is unloaded from a drawing: the dialog of that drawing goes too.
void ReleaseModelessProbe(CZrAPI* api);

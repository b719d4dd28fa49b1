#pragma once

#include "../AddOnLispFunctions.h"

// The utility functions the probe defines besides its own.
const ProbeFunction* UtilityProbeFunctions(int* count);
// Serves one of them: true with `answer` set, false for another code. A
// function may free the arguments early (and null them) so that ERRNO keeps
// the reason of a refusal for the caller.
bool ServeUtilityProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

#pragma once

#include "CZrAPI.h"

#include <stddef.h>

struct ProbeDefinition
{
    const char16_t* name;
    int32_t code;
};

// The utility functions the probe defines besides its own.
const ProbeDefinition* UtilityDefinitions(size_t* count);
// Serves one of them: true with `answer` set, false for another code. A
// function may free the arguments early (and null them) so that ERRNO keeps
// the reason of a refusal for the caller.
bool ServeUtility(CZrAPI* api, int32_t code, hrt_resbufW** arguments, int32_t* answer);

#pragma once

#include "../AddOnLispFunctions.h"

// How many objects of the toolkit the program holds, for runs that must keep
// nothing per drawing they close.
const ProbeFunction* ObjectProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions.
bool ServeObjectProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

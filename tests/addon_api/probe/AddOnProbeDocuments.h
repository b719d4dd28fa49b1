#pragma once

#include "CZrAPI.h"

// A LISP function of the probe: its name and the number it is defined with.
struct ProbeFunction
{
    const char16_t* name;
    int32_t code;
};

// A part's table of functions, as the part hands it to the probe: its first
// entry, and the number of entries in `count`.
template <int N>
const ProbeFunction* FunctionTable(const ProbeFunction (&table)[N], int* count)
{
    *count = N;
    return table;
}

// The geometry, document and view functions of the probe.
const ProbeFunction* DocumentProbeFunctions(int* count);
// Serves one of them; false when `code` is not one of these functions. The
// shell's argument list stays the caller's to free unless it is set to null.
bool ServeDocumentProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);

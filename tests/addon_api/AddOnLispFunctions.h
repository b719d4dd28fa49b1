#pragma once

// The LISP functions a test add-on defines, shared by the add-on libraries the
// tests load (built against the generated interface header alone).
#include "CZrAPI.h"

// A LISP function of an add-on: its name and the number the shell invokes it with.
struct ProbeFunction
{
    const char16_t* name;
    int32_t code;
};

// A part's table of functions, as the part hands it to the add-on: its first
// entry, and the number of entries in `count`.
template <int N>
const ProbeFunction* FunctionTable(const ProbeFunction (&table)[N], int* count)
{
    *count = N;
    return table;
}

// Defines `count` functions as the add-on is loaded, or takes them back
// (`define` false) as it is unloaded.
inline void DefineFunctions(CZrAPI* api, const ProbeFunction* functions, int count, bool define)
{
    for (int i = 0; i < count; ++i) {
        if (define)
            api->LispNameNumberW(functions[i].name, functions[i].code);
        else
            api->LispNameW(functions[i].name);
    }
}

template <int N>
void DefineFunctions(CZrAPI* api, const ProbeFunction (&functions)[N], bool define)
{
    DefineFunctions(api, functions, N, define);
}

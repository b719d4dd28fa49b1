#pragma once

// The probe's arguments and answers: reading LISP arguments, copying texts into
// the interface's memory and handing values back as LISP lists.
#include "CZrAPI.h"

#include <string.h>

// The argument `steps` after `item`; null past the end.
inline const hrt_resbufW* Next(const hrt_resbufW* item, int steps = 1)
{
    for (; item != nullptr && steps > 0; --steps)
        item = item->rbnext;
    return item;
}

// A number argument as an integer (a real cut toward zero); 0 for a text or none.
inline int32_t IntegerOf(const hrt_resbufW* item)
{
    if (item == nullptr)
        return 0;
    if (item->restype == HRTRT_SHORT)
        return item->resval.rint;
    if (item->restype == HRTRT_LONG)
        return item->resval.rlong;
    return item->restype == HRTRT_REAL ? static_cast<int32_t>(item->resval.rreal) : 0;
}

// A number argument as a real; 0 for a text or none.
inline double RealOf(const hrt_resbufW* item)
{
    return item != nullptr && item->restype == HRTRT_REAL ? item->resval.rreal : IntegerOf(item);
}

// A text argument; null for a number, nil or none.
inline const char16_t* TextOf(const hrt_resbufW* item)
{
    return item != nullptr && item->restype == HRTRT_STR ? item->resval.rstring : nullptr;
}

// A copy of `text` in the interface's memory, for an item the interface frees.
inline char16_t* CopyText(CZrAPI* api, const char16_t* text)
{
    int32_t length = 0;
    while (text[length] != 0)
        ++length;
    char16_t* copy = api->AllocStringW(length);
    memcpy(copy, text, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
    return copy;
}

// Adds a new item of `type` at the end of the list that runs from `head` to
// `last`; the item, for its value to be set.
inline hrt_resbufW* AppendItem(CZrAPI* api, hrt_resbufW*& head, hrt_resbufW*& last, int16_t type)
{
    hrt_resbufW* item = api->NewResBufW(type);
    (last == nullptr ? head : last->rbnext) = item;
    last = item;
    return item;
}

// One integer given back to LISP. The record lives on the stack, so nothing is
// freed after the call (freeing clears ERRNO).
inline int32_t GiveLong(CZrAPI* api, int32_t value)
{
    hrt_resbufW record;
    memset(&record, 0, sizeof(record));
    record.restype = HRTRT_LONG;
    record.resval.rlong = value;
    return api->ReturnResBufW(&record);
}

// Hands `count` values to LISP as one flat list of items of `type`, each
// given its value by `set`; the list is freed after.
template <class Value, class Set>
int32_t GiveValues(CZrAPI* api, const Value* values, int count, int16_t type, Set set)
{
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    for (int i = 0; i < count; ++i)
        set(*AppendItem(api, head, last, type), values[i]);
    const int32_t answer = api->ReturnListW(head);
    api->FreeListW(head);
    return answer;
}

inline int32_t GiveLongs(CZrAPI* api, const int32_t* values, int count)
{
    return GiveValues(api, values, count, HRTRT_LONG,
                      [](hrt_resbufW& item, int32_t value) { item.resval.rlong = value; });
}

inline int32_t GiveReals(CZrAPI* api, const double* values, int count)
{
    return GiveValues(api, values, count, HRTRT_REAL,
                      [](hrt_resbufW& item, double value) { item.resval.rreal = value; });
}

#pragma once

#include "CZrAPI.h"

// Adds a new item of `type` at the end of the list that runs from `head` to
// `last`; the item, for its value to be set.
inline hrt_resbufW* AppendItem(CZrAPI* api, hrt_resbufW*& head, hrt_resbufW*& last, int16_t type)
{
    hrt_resbufW* item = api->NewResBufW(type);
    (last == nullptr ? head : last->rbnext) = item;
    last = item;
    return item;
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

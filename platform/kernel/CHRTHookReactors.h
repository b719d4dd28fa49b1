#pragma once

#include "platform/kernel/CZrAPI.h"

class OdDbObjectId;

// What the document sees of its interface object's database hooks: the
// document's database reactor reports each entity appended (kind 1), erased
// (kind 2) or modified (kind 4), and the hooks that add-ons registered are
// called with it. The answer is the firing's result; the document ignores it.
class CHRTDatabaseReactor
{
public:
    virtual int32_t Notify(int32_t kind, const OdDbObjectId& id) = 0;

protected:
    ~CHRTDatabaseReactor() = default;
};

// The process-wide mouse hook: one callback and its mask of button kinds
// (1 left, 2 right, 4 middle). The reactor exists while the "_MOUSEHOOK"
// command is registered; without it nothing can be installed.
class CHRTMouseReactor
{
public:
    hrt_mouse_hook hook = nullptr;
    int16_t mask = 0;
};

// Makes `reactor` the process's mouse reactor (null: none). The owner keeps it.
void SetHRTMouseReactor(CHRTMouseReactor* reactor);
CHRTMouseReactor* GetHRTMouseReactor();
// False when there is no reactor to hold the hook.
bool SetHRTMouseHook(hrt_mouse_hook hook, int16_t mask);
hrt_mouse_hook GetHRTMouseHook();
int16_t GetHRTMouseHookFilter();

/*
 * Holds a non-owning pointer to the current mouse reactor and reaches the hook and mask through
 * it, so both go out of reach when the reactor is replaced or set to null.
 */
#include "platform/kernel/CHRTHookReactors.h"

namespace {

// Owned by the "_MOUSEHOOK" command, which registers it for its lifetime.
CHRTMouseReactor* g_mouseReactor = nullptr;

} // namespace

void SetHRTMouseReactor(CHRTMouseReactor* reactor)
{
    g_mouseReactor = reactor;
}

CHRTMouseReactor* GetHRTMouseReactor()
{
    return g_mouseReactor;
}

bool SetHRTMouseHook(hrt_mouse_hook hook, int16_t mask)
{
    // Nothing is remembered for a reactor set later.
    if (g_mouseReactor == nullptr)
        return false;
    g_mouseReactor->hook = hook;
    g_mouseReactor->mask = mask;
    return true;
}

hrt_mouse_hook GetHRTMouseHook()
{
    return g_mouseReactor ? g_mouseReactor->hook : nullptr;
}

int16_t GetHRTMouseHookFilter()
{
    return g_mouseReactor ? g_mouseReactor->mask : int16_t(0);
}

/*
 * Holds one pointer per hook, null until set; setting another replaces it without deleting the old
 * one, so ownership stays with the caller.
 */
#include "platform/drawing/CZrPlatformHooks.h"

namespace {
CZrGeExtension* g_geExtension = nullptr;
CZrRootExtension* g_rootExtension = nullptr;
} // namespace

void SetZrGeExtension(CZrGeExtension* extension)
{
    g_geExtension = extension;
}
CZrGeExtension* GetZrGeExtension()
{
    return g_geExtension;
}
void SetZrRootExtension(CZrRootExtension* extension)
{
    g_rootExtension = extension;
}
CZrRootExtension* GetZrRootExtension()
{
    return g_rootExtension;
}

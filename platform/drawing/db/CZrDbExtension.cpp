/*
 * Holds the two registered hooks as borrowed global pointers. A setter replaces the earlier
 * pointer without deleting it, and passing null unregisters, so a hook must outlive its
 * registration.
 */
#include "platform/drawing/db/CZrDbExtension.h"

#include "platform/drawing/db/OdDbDatabase.h"

namespace {
CZrDbExtension* g_dbExtension = nullptr;
CZrDbRootExtension* g_dbRootExtension = nullptr;
} // namespace

void SetZrDbExtension(CZrDbExtension* extension)
{
    g_dbExtension = extension;
}
CZrDbExtension* GetZrDbExtension()
{
    return g_dbExtension;
}
void SetZrDbRootExtension(CZrDbRootExtension* extension)
{
    g_dbRootExtension = extension;
}
CZrDbRootExtension* GetZrDbRootExtension()
{
    return g_dbRootExtension;
}

bool CZrDbExtension::IsUndoingBlock(const OdDbDatabase* db) const
{
    return db != nullptr && db->isReplayingUndoBlock();
}

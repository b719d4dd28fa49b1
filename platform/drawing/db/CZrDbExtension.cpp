#include "platform/drawing/db/CZrDbExtension.h"

namespace {
CZrDbExtension* g_dbExtension = nullptr;
CZrDbRootExtension* g_dbRootExtension = nullptr;
} // namespace

void SetZrDbExtension(CZrDbExtension* extension) { g_dbExtension = extension; }
CZrDbExtension* GetZrDbExtension() { return g_dbExtension; }
void SetZrDbRootExtension(CZrDbRootExtension* extension) { g_dbRootExtension = extension; }
CZrDbRootExtension* GetZrDbRootExtension() { return g_dbRootExtension; }

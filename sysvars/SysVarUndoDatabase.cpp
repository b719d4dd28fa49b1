#include "sysvars/SysVarUndoDatabase.h"

namespace {
SysVarUndoDatabaseLocator g_locator = nullptr;
}

void SetSysVarUndoDatabaseLocator(SysVarUndoDatabaseLocator locator)
{
    g_locator = locator;
}

SysVarUndoDatabaseLocator GetSysVarUndoDatabaseLocator()
{
    return g_locator;
}

SysVarUndoDatabase* ActiveSysVarUndoDatabase()
{
    return g_locator ? g_locator() : nullptr;
}

/*
 * Holds one look-up pointer for the whole program. A scoped object swaps it and puts back the one
 * it found, so nested scopes must end in reverse order.
 */
#include "database/QuasiVariableAccessors.h"

namespace {
SavedPlatformAccessorLookup g_lookup = nullptr;
} // namespace

void SetSavedPlatformAccessorLookup(SavedPlatformAccessorLookup lookup)
{
    g_lookup = lookup;
}

SavedPlatformAccessors FindSavedPlatformAccessors(SysVarId id)
{
    return g_lookup ? g_lookup(id) : SavedPlatformAccessors{};
}

ScopedSavedPlatformAccessorLookup::ScopedSavedPlatformAccessorLookup(SavedPlatformAccessorLookup lookup)
    : m_previous(g_lookup)
{
    g_lookup = lookup;
}

ScopedSavedPlatformAccessorLookup::~ScopedSavedPlatformAccessorLookup()
{
    g_lookup = m_previous;
}

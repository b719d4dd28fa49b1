#pragma once

#include "platform/drawing/OdSysVarInfo.h"
#include "sysvars/SysVarIds.h"

// The platform's own getter and setter of a platform-defined variable, kept
// when the dictionary builder replaced the platform's entry with the
// program's. While they exist the value lives in the platform and the
// database only converts; without them the database's variable object holds
// the value itself.
struct SavedPlatformAccessors
{
    OdSysVarInfo::Getter getter = nullptr;
    OdSysVarInfo::Setter setter = nullptr;
};

// Where the dictionary builder keeps them: it installs its look-up once at
// start-up. Without a look-up every variable takes the fallback road.
using SavedPlatformAccessorLookup = SavedPlatformAccessors (*)(SysVarId id);
void SetSavedPlatformAccessorLookup(SavedPlatformAccessorLookup lookup);
SavedPlatformAccessors FindSavedPlatformAccessors(SysVarId id);

// Restores the previous look-up when it leaves scope.
class ScopedSavedPlatformAccessorLookup
{
public:
    explicit ScopedSavedPlatformAccessorLookup(SavedPlatformAccessorLookup lookup);
    ~ScopedSavedPlatformAccessorLookup();
    ScopedSavedPlatformAccessorLookup(const ScopedSavedPlatformAccessorLookup&) = delete;
    ScopedSavedPlatformAccessorLookup& operator=(const ScopedSavedPlatformAccessorLookup&) = delete;

private:
    SavedPlatformAccessorLookup m_previous;
};

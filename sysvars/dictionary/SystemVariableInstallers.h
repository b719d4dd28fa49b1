#pragma once

#include "database/QuasiVariableAccessors.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/kernel/CZrString.h"
#include "sysvars/SysVarIds.h"

// The installers: one per variable, generated from the variable table. Each
// makes sure an entry stands in the dictionary under `name` and points it at
// its variable's callbacks; the caller passes the name and the read-only mark.
//
//   readOnly    when set the entry ends without a setter, also when an entry
//               of the platform was there before, so a write is refused
//   dictionary  a counted reference the installer gives up on return
//   entry       in and out: on return the entry under `name`
//
// An object under the name that is not a dictionary entry throws
// OdError_NotThatKindOfClass and leaves the dictionary as it was.
using SystemVariableInstaller = void (*)(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                         const CZrString& name);

void InstallSystemVariableEntry(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                const CZrString& name, OdSysVarInfo::Getter getter, OdSysVarInfo::Setter setter);

#define SYSVAR(ID, NAME, IDENT, ...)                                                                                   \
    void installSystemVariable_##IDENT(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,            \
                                       const CZrString& name);
#include "platform/tables/sysvar_table.def"
void installSystemVariable_MENUNAME(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                    const CZrString& name);

// The take-over of the 32 names the platform defines: the platform's getter
// and setter are kept in savedPlatformGetter_<NAME> / savedPlatformSetter_<NAME>
// (empty when the platform had no entry, or the entry had none), its entry
// leaves the dictionary, and a new entry of the program's takes its place.
// The database object reads and writes the platform's value through the kept
// pair (see FindSavedPlatformAccessors).
void OverrideSystemVariableEntry(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                 const CZrString& name, OdSysVarInfo::Getter& savedGetter,
                                 OdSysVarInfo::Setter& savedSetter, SystemVariableInstaller install);

#define SYSVAR_PLATFORM(ID, NAME, IDENT, ...)                                                                          \
    extern OdSysVarInfo::Getter savedPlatformGetter_##IDENT;                                                           \
    extern OdSysVarInfo::Setter savedPlatformSetter_##IDENT;                                                           \
    void overrideSystemVariable_##IDENT(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,           \
                                        const CZrString& name);
#include "platform/tables/sysvar_table.def"

// The kept pair of a platform-defined variable by id; empty for other ids.
SavedPlatformAccessors LookUpSavedPlatformAccessors(SysVarId id);

/*
 * Puts entries into the platform's variable dictionary and points them at the program's callbacks.
 * A plain install reuses the entry already under the name or creates one. A take-over first copies
 * the standing entry's getter and setter into globals and removes it, so that the plain install it
 * then runs finds the name free and makes a new entry. Wrappers, globals and lookup cases are
 * expanded from one table, so they stay in step by identifier.
 */
#include "sysvars/dictionary/SystemVariableInstallers.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "sysvars/dictionary/SystemVariableAccessors.h"

#include <new>

namespace {

// The entry under `key`, typed; empty when nothing stands there.
OdSysVarInfoPtr findEntry(const OdRxDictionaryPtr& dictionary, const OdString& key)
{
    const OdRxObjectPtr found = dictionary->getAt(key);
    if (found.isNull())
        return OdSysVarInfoPtr();
    OdSysVarInfoPtr typed = OdSysVarInfo::cast(found.get());
    // Both callers look the name up before they change anything, so this throw leaves no half-done
    // install behind.
    if (typed.isNull())
        throw OdError_NotThatKindOfClass(found->isA(), OdSysVarInfo::desc());
    return typed;
}

} // namespace

void InstallSystemVariableEntry(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                const CZrString& name, OdSysVarInfo::Getter getter, OdSysVarInfo::Setter setter)
{
    const OdString key = name.toOdString();
    // Whatever the caller's reference held on the way in is dropped; only the lookup decides
    // between reuse and creation.
    entry = findEntry(dictionary, key);
    if (entry.isNull()) {
        OdSysVarInfoPtr created = OdRxObjectImpl<OdSysVarInfo>::createObject();
        if (created.isNull())
            throw std::bad_alloc();
        dictionary->putAt(key, created.get());
        entry = created;
    }
    // A reused entry may still carry a mapper. Clearing it means that a mapper of the program's,
    // such as CTAB's, has to be set after the install.
    entry->mapper = nullptr;
    entry->getter = getter;
    // A read-only entry never keeps a setter, not even the platform's: a
    // write that would do nothing must be refused, not reported as done.
    entry->setter = readOnly ? nullptr : setter;
}

// Meant to run once per name: on a second run the entry found would be the program's own, and its
// callbacks would replace the platform's in the saved pair.
void OverrideSystemVariableEntry(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                 const CZrString& name, OdSysVarInfo::Getter& savedGetter,
                                 OdSysVarInfo::Setter& savedSetter, SystemVariableInstaller install)
{
    const OdString key = name.toOdString();
    entry = findEntry(dictionary, key);
    // Without a platform entry nothing is kept, not even what an earlier
    // take-over kept: the database then holds the value itself.
    savedGetter = entry.isNull() ? nullptr : entry->getter;
    savedSetter = entry.isNull() ? nullptr : entry->setter;
    // Without the removal the install below would find the platform's entry and repoint that
    // object instead of creating a new one.
    if (!entry.isNull())
        dictionary->remove(key);
    install(readOnly, dictionary, entry, name);
}

#define SYSVAR(ID, NAME, IDENT, ...)                                                                                   \
    void installSystemVariable_##IDENT(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,            \
                                       const CZrString& name)                                                          \
    {                                                                                                                  \
        InstallSystemVariableEntry(readOnly, std::move(dictionary), entry, name, &getSystemVariable_##IDENT,           \
                                   &setSystemVariable_##IDENT);                                                        \
    }
#include "platform/tables/sysvar_table.def"

// Written out by hand beside the generated installers. It passes a setter like them, which a
// read-only install then drops.
void installSystemVariable_MENUNAME(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,
                                    const CZrString& name)
{
    InstallSystemVariableEntry(readOnly, std::move(dictionary), entry, name, &getSystemVariable_MENUNAME,
                               &setSystemVariable_MENUNAME);
}

// Each row needs the plain installer of the same identifier, which the take-over calls last. The
// saved pair starts null and stays so until the take-over has run.
#define SYSVAR_PLATFORM(ID, NAME, IDENT, ...)                                                                          \
    OdSysVarInfo::Getter savedPlatformGetter_##IDENT = nullptr;                                                        \
    OdSysVarInfo::Setter savedPlatformSetter_##IDENT = nullptr;                                                        \
    void overrideSystemVariable_##IDENT(bool readOnly, OdRxDictionaryPtr dictionary, OdSysVarInfoPtr& entry,           \
                                        const CZrString& name)                                                         \
    {                                                                                                                  \
        OverrideSystemVariableEntry(readOnly, std::move(dictionary), entry, name, savedPlatformGetter_##IDENT,         \
                                    savedPlatformSetter_##IDENT, &installSystemVariable_##IDENT);                      \
    }
#include "platform/tables/sysvar_table.def"

SavedPlatformAccessors LookUpSavedPlatformAccessors(SysVarId id)
{
    // The pair is copied at the time of the call, so one fetched before the take-over stays empty.
    switch (id) {
#define SYSVAR_PLATFORM(ID, NAME, IDENT, ...)                                                                          \
    case SysVarId::k##IDENT:                                                                                           \
        return {savedPlatformGetter_##IDENT, savedPlatformSetter_##IDENT};
#include "platform/tables/sysvar_table.def"
    default:
        return {};
    }
}

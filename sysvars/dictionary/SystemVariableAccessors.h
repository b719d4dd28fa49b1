#pragma once

#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "sysvars/SysVarValueTypes.h"

#include <type_traits>

// The dictionary callbacks of every system variable: one getter and one
// setter per variable, generated from the variable table, and the two
// per-variable pointers to the holder's members through which they reach
// the value. The getter hands the holder's value back in a new result
// buffer; the setter converts the caller's buffer to the variable's type and
// hands it to the holder's setter, which validates, notifies, records undo
// and stores.
//
// Document-held variables (and the names the platform defines) are held by
// the drawing-database object the platform passes; application-level ones by
// the process's one host-application services object. The pointers are
// bound by registerSystemVariables and empty before it.

template <class T>
using DatabaseVariableGetter = T (CZrDatabase::*)();
template <class T>
using DatabaseVariableSetter = bool (CZrDatabase::*)(T);
template <class T>
using HostVariableGetter = T (CZrHostAppServicesImpl::*)() const;
template <class T>
using HostVariableSetter = void (CZrHostAppServicesImpl::*)(T);

#define SYSVAR_DATABASE(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    extern DatabaseVariableGetter<TYPE> systemVariableGetter_##IDENT;                                                  \
    extern DatabaseVariableSetter<TYPE> systemVariableSetter_##IDENT;                                                  \
    OdResBufPtr getSystemVariable_##IDENT(const OdDbDatabase* database);                                               \
    void setSystemVariable_##IDENT(OdDbDatabase* database, const OdResBuf* value);
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                                \
    extern HostVariableGetter<TYPE> systemVariableGetter_##IDENT;                                                      \
    extern HostVariableSetter<TYPE> systemVariableSetter_##IDENT;                                                      \
    OdResBufPtr getSystemVariable_##IDENT(const OdDbDatabase* database);                                               \
    void setSystemVariable_##IDENT(OdDbDatabase* database, const OdResBuf* value);
#include "platform/tables/sysvar_table.def"

// MENUNAME: the platform's own database keeps it; the program has no setter.
extern OdString (OdDbDatabase::*systemVariableGetter_MENUNAME)() const;
extern void (OdDbDatabase::*systemVariableSetter_MENUNAME)(const OdString&);
OdResBufPtr getSystemVariable_MENUNAME(const OdDbDatabase* database);
// Never entered into the dictionary; refuses with OdError(eIsWriteProtected).
void setSystemVariable_MENUNAME(OdDbDatabase* database, const OdResBuf* value);

// ---- what the callbacks share

// The database as the program's database object; a null or foreign database
// throws OdError_NotThatKindOfClass.
CZrDatabase& DictionaryDatabase(const OdDbDatabase* database);

// The host-application services that hold the application-level values:
// those of GetZrSystemServices(), or the ones a ScopedDictionaryHostServices
// put in place. Without any it throws OdError(eNotInitializedYet) instead of
// reaching through a null pointer (after shut-down, for example).
CZrHostAppServicesImpl& DictionaryHostServices();

// Makes the callbacks use `host` while it lives (tests, benchmarks); the
// previous choice comes back on destruction.
class ScopedDictionaryHostServices
{
public:
    explicit ScopedDictionaryHostServices(CZrHostAppServicesImpl* host);
    ~ScopedDictionaryHostServices();
    ScopedDictionaryHostServices(const ScopedDictionaryHostServices&) = delete;
    ScopedDictionaryHostServices& operator=(const ScopedDictionaryHostServices&) = delete;

private:
    CZrHostAppServicesImpl* m_previous;
};

// The buffer a getter hands out for a value of type T: the variant's own
// buffer for the type (a date goes in as a time stamp).
template <class T>
OdResBufPtr MakeSystemVariableBuffer(const T& value)
{
    if constexpr (std::is_same_v<T, OdDbDate>)
        return CZrResBufVariant(static_cast<const OdTimeStamp&>(value)).ReleaseResBuf();
    else
        return CZrResBufVariant(value).ReleaseResBuf();
}

// The value of a caller's buffer in type T. A buffer that cannot give one
// (empty, of another kind, out of range) throws OdError_InvalidSysvarValue
// naming the variable, so no value is invented from it.
template <class T>
T ConvertSystemVariableBuffer(OdDbDatabase* database, const OdResBuf* value, const OdChar* name)
{
    const CZrResBufVariant variant(OdResBufPtr(const_cast<OdResBuf*>(value)),
                                   dynamic_cast<const CZrDatabase*>(database));
    try {
        return variant.operator T();
    } catch (const OdError&) {
        throw OdError_InvalidSysvarValue(OdString(name));
    }
}

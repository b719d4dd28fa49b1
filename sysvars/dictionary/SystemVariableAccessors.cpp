#include "sysvars/dictionary/SystemVariableAccessors.h"

#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "sysvars/SysVarValidators.h"

namespace {

CZrHostAppServicesImpl* g_scopedHost = nullptr;

// A pointer left unbound means the dictionary was entered before the
// builder ran; refuse instead of calling through null.
template <class Pointer>
void requireBound(Pointer pointer)
{
    if (!pointer)
        throw OdError(eNotInitializedYet);
}

// A variable whose rule allows only the truth values 0 and 1 is checked while
// the value is still the buffer's integer: once converted to bool, 2 would
// already be true and no rule could tell.
void refuseOtherThanZeroOrOne(const OdResBuf* value, const OdChar* name)
{
    if (!value)
        return;
    std::int64_t integer = 0;
    try {
        integer = value->getInt64();
    } catch (const OdError&) {
        return; // not an integer: the conversion refuses it
    }
    if (!sysvar_rules::IsBoolean(integer))
        throw OdError_InvalidSysvarValue(OdString(name));
}

template <class T>
OdResBufPtr readDatabaseVariable(const OdDbDatabase* database, DatabaseVariableGetter<T> getter)
{
    CZrDatabase& holder = DictionaryDatabase(database);
    requireBound(getter);
    return MakeSystemVariableBuffer<T>((holder.*getter)());
}

// A value the database refuses is reported, not dropped in silence: its
// setter answers false and the caller hears it as an invalid value.
template <class T>
void writeDatabaseVariable(OdDbDatabase* database, const OdResBuf* value, DatabaseVariableSetter<T> setter,
                           const OdChar* name, bool onlyZeroOrOne)
{
    if (onlyZeroOrOne)
        refuseOtherThanZeroOrOne(value, name);
    CZrDatabase& holder = DictionaryDatabase(database);
    requireBound(setter);
    const T converted = ConvertSystemVariableBuffer<T>(&holder, value, name);
    if (!(holder.*setter)(converted))
        throw OdError_InvalidSysvarValue(OdString(name));
}

template <class T>
OdResBufPtr readHostVariable(HostVariableGetter<T> getter)
{
    CZrHostAppServicesImpl& holder = DictionaryHostServices();
    requireBound(getter);
    return MakeSystemVariableBuffer<T>((holder.*getter)());
}

// Converted before the holder is reached, so a buffer that cannot serve
// leaves the holder untouched; the holder's setter throws for a refused value.
template <class T>
void writeHostVariable(OdDbDatabase* database, const OdResBuf* value, HostVariableSetter<T> setter, const OdChar* name,
                       bool onlyZeroOrOne)
{
    if (onlyZeroOrOne)
        refuseOtherThanZeroOrOne(value, name);
    const T converted = ConvertSystemVariableBuffer<T>(database, value, name);
    CZrHostAppServicesImpl& holder = DictionaryHostServices();
    requireBound(setter);
    (holder.*setter)(converted);
}

} // namespace

#define SYSVAR_DATABASE(ID, NAME, IDENT, FAMILY, TYPE, ...)                                                            \
    DatabaseVariableGetter<TYPE> systemVariableGetter_##IDENT = nullptr;                                               \
    DatabaseVariableSetter<TYPE> systemVariableSetter_##IDENT = nullptr;                                               \
    OdResBufPtr getSystemVariable_##IDENT(const OdDbDatabase* database)                                                \
    {                                                                                                                  \
        return readDatabaseVariable<TYPE>(database, systemVariableGetter_##IDENT);                                     \
    }                                                                                                                  \
    void setSystemVariable_##IDENT(OdDbDatabase* database, const OdResBuf* value)                                      \
    {                                                                                                                  \
        writeDatabaseVariable<TYPE>(database, value, systemVariableSetter_##IDENT, u"" NAME,                           \
                                    sysvar_rules::TakesOnlyZeroOrOne(SysVarId::k##IDENT));                             \
    }
#define HOST_ONLY_ZERO_OR_ONE_IsBoolean true
#define HOST_ONLY_ZERO_OR_ONE_IsAlwaysValid false
#define HOST_ONLY_ZERO_OR_ONE_IsInRange false
#define HOST_ONLY_ZERO_OR_ONE_IsNonNegative false
#define HOST_ONLY_ZERO_OR_ONE_IsValidAcisVersion false
#define HOST_ONLY_ZERO_OR_ONE_IsValidLineWeight false
#define HOST_ONLY_ZERO_OR_ONE_IsValidFolder false
#define SYSVAR_HOST(ID, NAME, IDENT, FAMILY, TYPE, KIND, READONLY, DEFAULT, PROFILE, RULE, ...)                        \
    HostVariableGetter<TYPE> systemVariableGetter_##IDENT = nullptr;                                                   \
    HostVariableSetter<TYPE> systemVariableSetter_##IDENT = nullptr;                                                   \
    OdResBufPtr getSystemVariable_##IDENT(const OdDbDatabase*)                                                         \
    {                                                                                                                  \
        return readHostVariable<TYPE>(systemVariableGetter_##IDENT);                                                   \
    }                                                                                                                  \
    void setSystemVariable_##IDENT(OdDbDatabase* database, const OdResBuf* value)                                      \
    {                                                                                                                  \
        writeHostVariable<TYPE>(database, value, systemVariableSetter_##IDENT, u"" NAME,                               \
                                HOST_ONLY_ZERO_OR_ONE_##RULE);                                                         \
    }
#include "platform/tables/sysvar_table.def"

OdString (OdDbDatabase::*systemVariableGetter_MENUNAME)() const = nullptr;
void (OdDbDatabase::*systemVariableSetter_MENUNAME)(const OdString&) = nullptr;

OdResBufPtr getSystemVariable_MENUNAME(const OdDbDatabase* database)
{
    if (!database)
        throw OdError_NotThatKindOfClass(nullptr, OdDbDatabase::desc());
    requireBound(systemVariableGetter_MENUNAME);
    return MakeSystemVariableBuffer<OdString>((database->*systemVariableGetter_MENUNAME)());
}

void setSystemVariable_MENUNAME(OdDbDatabase*, const OdResBuf*)
{
    throw OdError(eIsWriteProtected);
}

CZrDatabase& DictionaryDatabase(const OdDbDatabase* database)
{
    // Every document variable read or written by name passes here. The
    // drawing's own class answers first (CZrDatabase derives from OdDbDatabase
    // alone, so the plain cast is exact); the checked cast covers the rest.
    const OdRxClass* programClass = CZrDatabase::desc();
    if (database && programClass && database->isKindOf(programClass))
        return *static_cast<CZrDatabase*>(const_cast<OdDbDatabase*>(database));
    auto* holder = dynamic_cast<CZrDatabase*>(const_cast<OdDbDatabase*>(database));
    if (!holder)
        throw OdError_NotThatKindOfClass(database ? database->isA() : nullptr, CZrDatabase::desc());
    return *holder;
}

CZrHostAppServicesImpl& DictionaryHostServices()
{
    if (g_scopedHost)
        return *g_scopedHost;
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = services ? dynamic_cast<CZrHostAppServicesImpl*>(services->GetHostAppServices()) : nullptr;
    if (!host)
        throw OdError(eNotInitializedYet);
    return *host;
}

ScopedDictionaryHostServices::ScopedDictionaryHostServices(CZrHostAppServicesImpl* host) : m_previous(g_scopedHost)
{
    g_scopedHost = host;
}

ScopedDictionaryHostServices::~ScopedDictionaryHostServices()
{
    g_scopedHost = m_previous;
}

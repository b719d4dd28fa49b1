/*
 * Runs a variable's change as one fixed sequence: the equality test, the caller's verdict, the
 * first broadcast, the undo record, the stores and the second broadcast. Either of the first two
 * can end it with nothing told or stored.
 */
#include "sysvars/CZrSysVariable.h"

#include "platform/drawing/db/OdDbEnums.h"
#include "platform/kernel/CZrResBufVariant.h"
#include "sysvars/SysVarChangeBroadcast.h"
#include "sysvars/SysVarUndoDatabase.h"
#include "sysvars/SysVarValueEquality.h"

namespace sysvar_setting {

namespace {

// The record: class tag and opcode (BeginSysVarUndoRecord), then the old
// value as a variant.
template <class T>
void RecordOldValue(std::uint16_t id, const T& oldValue)
{
    SysVarUndoDatabase* database = ActiveSysVarUndoDatabase();
    if (!database)
        return;
    if (OdDbDwgFiler* filer = BeginSysVarUndoRecord(*database, id))
        CZrResBufVariant(oldValue).Write(filer);
}

} // namespace

template <class T>
bool SetValue(std::uint16_t id, T& member, T value, const CZrString& name, bool valid, T* mirror)
{
    if (sysvar_values::IsUnchanged(member, value))
        return true;
    if (!valid)
        return false;

    SysVarChangeBroadcast broadcast(name);
    broadcast.willChange();
    // member refers to the live value, so the old one must be recorded before the stores.
    RecordOldValue(id, member);
    // A copy, taken before the move below may empty value.
    if (mirror)
        *mirror = value;
    member = std::move(value);
    broadcast.changed();
    return true;
}

// Every value type of the variable table's application rows.
#define SYSVAR_SETTING_TYPE(T) template bool SetValue<T>(std::uint16_t, T&, T, const CZrString&, bool, T*);
// The body is defined only here, so a type missing from this list fails at link time.
SYSVAR_SETTING_TYPE(bool)
SYSVAR_SETTING_TYPE(short)
SYSVAR_SETTING_TYPE(std::int32_t)
SYSVAR_SETTING_TYPE(std::uint32_t)
SYSVAR_SETTING_TYPE(double)
SYSVAR_SETTING_TYPE(OdString)
SYSVAR_SETTING_TYPE(OdGePoint2d)
SYSVAR_SETTING_TYPE(OdGePoint3d)
SYSVAR_SETTING_TYPE(OdDb::LineWeight)
SYSVAR_SETTING_TYPE(OdDb::ProxyImage)
#undef SYSVAR_SETTING_TYPE

} // namespace sysvar_setting

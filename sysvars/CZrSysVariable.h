#pragma once

#include "platform/kernel/CZrResBufVariant.h"
#include "platform/kernel/CZrString.h"
#include "sysvars/CZrVariable.h"
#include "sysvars/SysVarChangeBroadcast.h"
#include "sysvars/SysVarUndoDatabase.h"
#include "sysvars/SysVarValueEquality.h"

#include <utility>

// An application-level variable, held by the host-application services.
// Adds no data; carries the one routine that sets such a variable and its
// value getter.
template <std::uint16_t ID, class T>
class CZrSysVariable : public CZrVariable<ID, T>
{
public:
    static T GetValue(const CZrSysVariable* variable) { return variable->m_value; }

    // The one way an application variable takes a new value while the
    // program runs. `valid` is the caller's verdict by the variable's rule;
    // `mirror` is the platform's own field of the same variable, or null.
    //
    // An unchanged value is accepted at once, even when `valid` is false:
    // nothing is told, recorded or stored. A refused value changes nothing
    // and tells no one; the result is false and the caller reports it.
    // Otherwise: will-change broadcast, undo record of the old value into
    // the active drawing's database, mirror, member, changed broadcast.
    // An exception from a reactor, the write check or the filer before the
    // store leaves value and mirror as they were.
    static bool SetValue(CZrSysVariable* variable, T value, const CZrString& name, bool valid, T* mirror)
    {
        if (sysvar_values::IsUnchanged(variable->m_value, value))
            return true;
        if (!valid)
            return false;

        SysVarChangeBroadcast broadcast(name);
        broadcast.willChange();
        RecordOldValue(variable->m_value);
        if (mirror)
            *mirror = value;
        variable->m_value = std::move(value);
        broadcast.changed();
        return true;
    }

private:
    // The record: class tag and opcode (BeginSysVarUndoRecord), then the old
    // value as a variant.
    static void RecordOldValue(const T& oldValue)
    {
        SysVarUndoDatabase* database = ActiveSysVarUndoDatabase();
        if (!database)
            return;
        if (OdDbDwgFiler* filer = BeginSysVarUndoRecord(*database, ID))
            CZrResBufVariant(oldValue).Write(filer);
    }
};

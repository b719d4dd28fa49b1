#pragma once

#include "platform/kernel/CZrResBufVariant.h"
#include "platform/kernel/CZrString.h"
#include "sysvars/CZrVariable.h"
#include "sysvars/SysVarChangeBroadcast.h"
#include "sysvars/SysVarUndoDatabase.h"
#include "sysvars/SysVarValueEquality.h"

#include <cstdint>
#include <utility>

// The setting routine behind CZrSysVariable<ID, T>::SetValue, one copy a
// value type (SysVarSetting.cpp, for every type the variable table uses):
// the id only tags the undo record. A copy a variable, inlined into each of
// the host services' 357 setters and their undo replay, was a fifth of that
// library's compile under the sanitizers.
namespace sysvar_setting {
template <class T>
bool SetValue(std::uint16_t id, T& member, T value, const CZrString& name, bool valid, T* mirror);
} // namespace sysvar_setting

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
        return sysvar_setting::SetValue<T>(ID, variable->m_value, std::move(value), name, valid, mirror);
    }
};

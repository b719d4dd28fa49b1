#pragma once

#include "platform/com/DispatchImpl.h"

#include <type_traits>

// A member's answer handed to the caller as the call's result: a number, a
// text, a flag, or an object (with a reference for the caller).
inline void ReturnValue(DispatchCall& call, int32_t value)
{
    call.ReturnInt32(value);
}
inline void ReturnValue(DispatchCall& call, double value)
{
    call.ReturnDouble(value);
}
inline void ReturnValue(DispatchCall& call, const QString& value)
{
    call.ReturnText(value);
}
inline void ReturnValue(DispatchCall& call, VARIANT_BOOL value)
{
    call.ReturnBool(value == VARIANT_TRUE);
}
inline void ReturnValue(DispatchCall& call, const CComPtr<IDispatch>& object)
{
    call.ReturnObject(object);
}

template <class Getter>
struct GetterOf;
template <class Self, class Value>
struct GetterOf<HRESULT (Self::*)(Value*)>
{
    using Object = Self;
    // An object is held while it is handed on; the getter adds the reference it holds.
    using Held = std::conditional_t<std::is_same_v<Value, IDispatch*>, CComPtr<IDispatch>, Value>;
};
template <class Self, class Value>
struct GetterOf<HRESULT (Self::*)(Value*) const> : GetterOf<HRESULT (Self::*)(Value*)>
{};

// The handler of a property that answers with what the object's getter `Get`
// gives, when the getter succeeds; its code either way.
template <auto Get>
HRESULT ReturnResultOf(typename GetterOf<decltype(Get)>::Object& self, DispatchCall& call)
{
    typename GetterOf<decltype(Get)>::Held value{};
    const HRESULT hr = (self.*Get)(&value);
    if (SUCCEEDED(hr))
        ReturnValue(call, value);
    return hr;
}

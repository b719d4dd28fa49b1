#pragma once

#include "platform/com/DispatchImpl.h"
#include "platform/drawing/OdError.h"

#include <type_traits>

class OdDbDatabase;

// Answers one member of an automation object of a drawing, `self`, with the
// handler its class has for it. The object stays alive to the end of the call,
// as the client may let go of it inside. A member without a handler answers
// E_NOTIMPL; once the drawing is gone, or for an error of the drawing platform,
// the answer is E_FAIL. A handler takes the drawing as well where it asks for it.
template <class Object, class Handler>
HRESULT OxCallMember(Object& self, Handler handler, DispatchCall& call)
{
    if (!handler)
        return E_NOTIMPL;
    CComPtr<IDispatch> keep(static_cast<IDispatch*>(&self));
    OdDbDatabase* database = self.Database();
    if (!database)
        return E_FAIL;
    try {
        if constexpr (std::is_invocable_v<Handler, Object&, OdDbDatabase&, DispatchCall&>)
            return handler(self, *database, call);
        else
            return handler(self, call);
    } catch (const OdError&) {
        return E_FAIL;
    }
}

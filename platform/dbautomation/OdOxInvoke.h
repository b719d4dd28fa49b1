#pragma once

#include "platform/com/DispatchImpl.h"
#include "platform/drawing/OdError.h"

#include <type_traits>

class OdDbDatabase;

// Invokes a member of an automation object of a drawing, `self`, over its
// dispatch table. The object stays alive to the end of the call, as the client
// may let go of it inside. A member the object has no handler for (what `find`
// gives for it) answers E_NOTIMPL; once the drawing is gone, or for an error of
// the drawing platform, the answer is E_FAIL. A handler takes the drawing as
// well where it asks for it.
template <class Object, class Find>
HRESULT OxInvoke(Object& self, const DispatchInterface* table, DISPID id, uint16_t flags, DISPPARAMS* params,
                 VARIANT* result, uint32_t* argumentError, Find find)
{
    CComPtr<IDispatch> keep(static_cast<IDispatch*>(&self));
    return DispatchInvoke(
        table, id, flags, params, result, argumentError,
        [&self, &find](const DispatchMember& member, DispatchCall& call) -> HRESULT {
            const auto handler = find(member);
            if (!handler)
                return E_NOTIMPL;
            OdDbDatabase* database = self.Database();
            if (!database)
                return E_FAIL;
            try {
                if constexpr (std::is_invocable_v<decltype(handler), Object&, OdDbDatabase&, DispatchCall&>)
                    return handler(self, *database, call);
                else
                    return handler(self, call);
            } catch (const OdError&) {
                return E_FAIL;
            }
        });
}

#pragma once

#include "platform/com/DispatchImpl.h"

extern const IID IID_IAcadSecurityParams;

// The creatable security settings, a drawing's protection settings as clients
// see them. The object keeps nothing itself: every property reads or writes
// the record of the document manager's current drawing, so all such objects
// see one another's writes. The password can be set but is never handed back.
class CZrAcadSecurityParams : public CComObjectRootEx, public IDispatchImpl<CZrAcadSecurityParams, IDispatch>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadSecurityParams>& Bindings();
};

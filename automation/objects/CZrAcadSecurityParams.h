#pragma once

#include "platform/com/DispatchImpl.h"

struct OdSecurityParams;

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

    // The whole record these properties stand for, password included, for a
    // save that takes it over; E_FAIL when the current drawing gives none.
    HRESULT ReadRecord(OdSecurityParams& record) const;
};

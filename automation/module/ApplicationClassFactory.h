#pragma once

#include "platform/com/ComObjects.h"

// The class object of AcadApplication: each request makes a new Application
// object, aggregated when an outer object is given. It holds no module lock
// itself; LockServer does.
class ApplicationClassFactory final : public RefCounted<IClassFactory>
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override;
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override;
    HRESULT LockServer(bool lock) override;
};

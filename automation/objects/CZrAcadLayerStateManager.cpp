#include "automation/objects/CZrAcadLayerStateManager.h"

const IID IID_IAcadLayerStateManager = GUID::Parse("{6E0C2A71-3B8D-4F5E-9A1C-2D7B4E8F6A31}");

HRESULT CZrAcadLayerStateManager::InternalQueryInterface(const IID& iid, void** object)
{
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IAcadLayerStateManager) {
        *object = static_cast<IAcadLayerStateManager*>(this);
        return S_OK;
    }
    return E_NOINTERFACE;
}

const DispatchBindings<CZrAcadLayerStateManager>& CZrAcadLayerStateManager::Bindings()
{
    // No member has a handler, so dispatch answers E_NOTIMPL for each.
    static const DispatchBindings<CZrAcadLayerStateManager> bindings(IID_IAcadLayerStateManager, {});
    return bindings;
}

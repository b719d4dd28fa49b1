/*
 * Gives the layer state manager its COM face: interface queries are answered from a list of two
 * interface ids, and late-bound calls go through a binding table that lists no members.
 */
#include "automation/objects/CZrAcadLayerStateManager.h"

const IID IID_IAcadLayerStateManager = GUID::Parse("{6E0C2A71-3B8D-4F5E-9A1C-2D7B4E8F6A31}");

HRESULT CZrAcadLayerStateManager::InternalQueryInterface(const IID& iid, void** object)
{
    return AnswerInterface(static_cast<IAcadLayerStateManager*>(this), {IID_IDispatch, IID_IAcadLayerStateManager}, iid,
                           object);
}

const DispatchBindings<CZrAcadLayerStateManager>& CZrAcadLayerStateManager::Bindings()
{
    // No member has a handler, so dispatch answers E_NOTIMPL for each.
    static const DispatchBindings<CZrAcadLayerStateManager> bindings(IID_IAcadLayerStateManager, {});
    return bindings;
}

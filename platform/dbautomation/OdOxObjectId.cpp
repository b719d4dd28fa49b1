/*
 * Finds the database id behind any automation object by querying it for the object-id interface,
 * so callers need not know its class.
 */
#include "platform/dbautomation/OdOxObjectId.h"

const IID IID_IOdOxObjectId = GUID::Parse("{C9E0781D-BA3D-4224-9FA4-58ECEA2BC559}");

HRESULT OdOxObjectIdOf(IUnknown* object, OdDbObjectId* id)
{
    if (!object || !id)
        return E_INVALIDARG;
    CComPtr<IOdOxObjectId> face;
    if (const HRESULT hr = object->QueryInterface(IID_IOdOxObjectId, reinterpret_cast<void**>(&face)); FAILED(hr))
        return hr;
    if (!face)
        return E_INVALIDARG;
    return face->GetObjectId(id);
}

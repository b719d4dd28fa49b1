/*
 * Hands out Application objects through the COM class-factory protocol. CreateInstance builds an
 * aggregated object when an outer one is given and a plain one otherwise, then lets QueryInterface
 * decide what the caller receives. LockServer passes its request on to the module's shared lock.
 */
#include "automation/module/ApplicationClassFactory.h"

#include "automation/objects/CZrAcadApplication.h"

HRESULT ApplicationClassFactory::QueryInterface(const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!(iid == IID_IUnknown) && !(iid == IID_IClassFactory))
        return E_NOINTERFACE;
    *object = static_cast<IClassFactory*>(this);
    AddRef();
    return S_OK;
}

uint32_t ApplicationClassFactory::Release()
{
    // The count is kept in a local because m_refs is gone once the object deletes itself.
    const uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT ApplicationClassFactory::CreateInstance(IUnknown* outer, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (outer) {
        // Aggregation hands out only the inner identity.
        if (!(iid == IID_IUnknown))
            return CLASS_E_NOAGGREGATION;
        CComAggObject<CZrAcadApplication>* made = nullptr;
        const HRESULT hr = CComAggObject<CZrAcadApplication>::CreateInstance(outer, &made);
        if (FAILED(hr))
            return hr;
        // This reference spans the query: after a success the caller's own outlives the Release
        // below, after a failure that Release lets the new object go.
        made->AddRef();
        const HRESULT query = made->QueryInterface(iid, object);
        made->Release();
        return query;
    }
    CComObject<CZrAcadApplication>* made = nullptr;
    const HRESULT hr = CComObject<CZrAcadApplication>::CreateInstance(&made);
    if (FAILED(hr))
        return hr;
    made->AddRef();
    const HRESULT query = made->QueryInterface(iid, object);
    made->Release();
    return query;
}

HRESULT ApplicationClassFactory::LockServer(bool lock)
{
    if (lock)
        ComModule::Instance().Lock();
    else
        ComModule::Instance().Unlock();
    return S_OK;
}

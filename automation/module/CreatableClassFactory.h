#pragma once

#include "platform/com/ComObjects.h"

// The class object of a class clients create by class id: each request makes
// a new object, aggregated when an outer object is given (then only its inner
// identity is handed out).
template <class T>
class CreatableClassFactory final : public RefCounted<IClassFactory>
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        return HandOutInterface<IClassFactory>(this, {IID_IClassFactory}, iid, object);
    }
    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer) {
            if (!(iid == IID_IUnknown))
                return CLASS_E_NOAGGREGATION;
            return Hand<CComAggObject<T>>(iid, object, [outer](CComAggObject<T>** made) {
                return CComAggObject<T>::CreateInstance(outer, made);
            });
        }
        return Hand<CComObject<T>>(iid, object,
                                   [](CComObject<T>** made) { return CComObject<T>::CreateInstance(made); });
    }
    HRESULT LockServer(bool lock) override
    {
        if (lock)
            ComModule::Instance().Lock();
        else
            ComModule::Instance().Unlock();
        return S_OK;
    }

private:
    template <class Made, class Create>
    static HRESULT Hand(const IID& iid, void** object, Create create)
    {
        Made* made = nullptr;
        const HRESULT hr = create(&made);
        if (FAILED(hr))
            return hr;
        made->AddRef();
        const HRESULT query = made->QueryInterface(iid, object);
        made->Release();
        return query;
    }
};

#pragma once

#include "platform/com/DispatchImpl.h"

extern const IID IID_IAcadLayerStateManager;

// Named layer states of a drawing, as clients see them.
class IAcadLayerStateManager : public IDispatch
{
public:
    virtual HRESULT SetDatabase(IDispatch* database) = 0;
    virtual HRESULT put_Mask(BSTR name, int32_t mask) = 0;
    virtual HRESULT get_Mask(BSTR name, int32_t* mask) = 0;
    virtual HRESULT Save(BSTR name, int32_t mask) = 0;
    virtual HRESULT Restore(BSTR name) = 0;
    virtual HRESULT Delete(BSTR name) = 0;
    virtual HRESULT Rename(BSTR name, BSTR newName) = 0;
    virtual HRESULT Import(BSTR fileName) = 0;
    virtual HRESULT Export(BSTR name, BSTR fileName) = 0;
};

// The creatable layer state manager. Layer states are not kept by this
// program: every member answers E_NOTIMPL at once and writes nothing.
class CZrAcadLayerStateManager : public CComObjectRootEx,
                                 public IDispatchImpl<CZrAcadLayerStateManager, IAcadLayerStateManager>
{
public:
    HRESULT InternalQueryInterface(const IID& iid, void** object);
    static const DispatchBindings<CZrAcadLayerStateManager>& Bindings();

    HRESULT SetDatabase(IDispatch*) override { return E_NOTIMPL; }
    HRESULT put_Mask(BSTR, int32_t) override { return E_NOTIMPL; }
    HRESULT get_Mask(BSTR, int32_t*) override { return E_NOTIMPL; }
    HRESULT Save(BSTR, int32_t) override { return E_NOTIMPL; }
    HRESULT Restore(BSTR) override { return E_NOTIMPL; }
    HRESULT Delete(BSTR) override { return E_NOTIMPL; }
    HRESULT Rename(BSTR, BSTR) override { return E_NOTIMPL; }
    HRESULT Import(BSTR) override { return E_NOTIMPL; }
    HRESULT Export(BSTR, BSTR) override { return E_NOTIMPL; }
};

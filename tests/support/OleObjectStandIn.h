/*
 * Answers OLE calls for code under test through two interfaces on one object. QueryInterface hands
 * out either side, and both share one reference count. Calls that succeed mostly do nothing, the
 * rest answer E_NOTIMPL, and only the extent and the count carry state.
 */
#pragma once

#include "platform/com/OleObject.h"

// An embedded object for tests: an OLE object and its storage that answer
// every call plainly (no client site, no verbs, no advice) and hold whatever
// extent the test sets. It lives on the test's stack: its references are
// only counted. Tests override what they look at.
class OleObjectStandIn : public IOleObject, public IPersistStorage
{
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        *object = nullptr;
        // IUnknown is answered with the IOleObject side, so every query for it yields the same
        // pointer, as COM identity requires. The casts matter because the two bases sit at
        // different addresses.
        if (iid == IID_IUnknown || iid == IID_IOleObject)
            *object = static_cast<IOleObject*>(this);
        else if (iid == IID_IPersist || iid == IID_IPersistStorage)
            *object = static_cast<IPersistStorage*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    uint32_t AddRef() override { return ++refs; }
    // Reaching 0 destroys nothing. A query takes a fresh object from 1 to 2, and its release
    // brings it back to 1.
    uint32_t Release() override { return --refs; }

    HRESULT SetClientSite(IOleClientSite*) override { return S_OK; }
    HRESULT GetClientSite(IOleClientSite**) override { return E_NOTIMPL; }
    HRESULT SetHostNames(const char16_t*, const char16_t*) override { return S_OK; }
    HRESULT Close(uint32_t) override { return S_OK; }
    HRESULT SetMoniker(uint32_t, IMoniker*) override { return E_NOTIMPL; }
    HRESULT GetMoniker(uint32_t, uint32_t, IMoniker**) override { return E_NOTIMPL; }
    HRESULT InitFromData(IDataObject*, bool, uint32_t) override { return E_NOTIMPL; }
    HRESULT GetClipboardData(uint32_t, IDataObject**) override { return E_NOTIMPL; }
    HRESULT DoVerb(int32_t, MSG*, IOleClientSite*, int32_t, quintptr, const RECT*) override { return S_OK; }
    HRESULT EnumVerbs(IEnumOLEVERB**) override { return E_NOTIMPL; }
    HRESULT Update() override { return S_OK; }
    HRESULT IsUpToDate() override { return S_OK; }
    HRESULT GetUserClassID(CLSID* clsid) override { return GetClassID(clsid); }
    HRESULT GetUserType(uint32_t, char16_t**) override { return E_NOTIMPL; }
    // Accepts the size but drops it: GetExtent still answers 1000 by 500 unless the test changes
    // extent.
    HRESULT SetExtent(uint32_t, SIZEL*) override { return S_OK; }
    HRESULT GetExtent(uint32_t, SIZEL* size) override
    {
        *size = extent;
        return S_OK;
    }
    HRESULT Advise(IAdviseSink*, uint32_t*) override { return E_NOTIMPL; }
    HRESULT Unadvise(uint32_t) override { return E_NOTIMPL; }
    HRESULT EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT GetMiscStatus(uint32_t, uint32_t*) override { return E_NOTIMPL; }
    HRESULT SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // In COM, S_OK here means changed since the last save; unchanged would be S_FALSE.
    HRESULT IsDirty() override { return S_OK; }
    HRESULT InitNew(IStorage*) override { return S_OK; }
    HRESULT Load(IStorage*) override { return S_OK; }
    HRESULT SaveCompleted(IStorage*) override { return S_OK; }
    // InitNew and Load keep no storage pointer, so there is none to let go.
    HRESULT HandsOffStorage() override { return S_OK; }

    SIZEL extent{1000, 500};
    uint32_t refs = 1;
};

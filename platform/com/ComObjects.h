#pragma once

#include "platform/com/ComTypes.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <new>
#include <vector>

// The object side of the COM contract: identity, reference counts, dispatch,
// connection points and class objects, with the class library's wrappers. Every
// live wrapper holds one lock of the module (ComModule).

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IConnectionPointContainer;
extern const IID IID_IConnectionPoint;
extern const IID IID_IClassFactory;

struct IUnknown
{
    virtual HRESULT QueryInterface(const IID& iid, void** object) = 0;
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

// The reference count of an object of this layer: AddRef and Release for
// `Interface`, the object deleted when the last reference goes. An object
// handed out as it is made starts with its maker's reference; the class
// library's wrappers start with none, and their owner adds one.
template <class Interface, uint32_t kFirstCount = 1>
class RefCounted : public Interface
{
public:
    using Interface::Interface;
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override
    {
        const uint32_t left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~RefCounted() = default;

    // Finishes making an object that starts with no reference: `finalConstruct`
    // runs while a reference keeps it alive (it may hand out and release
    // references), and the object is handed out through `object` only if that
    // succeeds; otherwise it is deleted.
    template <class Made, class FinalConstruct>
    static HRESULT HandOutWhenConstructed(Made* made, Made** object, FinalConstruct finalConstruct)
    {
        if (!made)
            return E_OUTOFMEMORY;
        made->m_refs = 1;
        const HRESULT hr = finalConstruct(*made);
        made->m_refs = 0;
        if (FAILED(hr)) {
            delete made;
            return hr;
        }
        *object = made;
        return hr;
    }

    std::atomic<uint32_t> m_refs{kFirstCount};
};

// InternalQueryInterface of an object that is `self` for IUnknown and each of
// `answered`: no reference is added, as the class library's wrapper adds it.
template <class Interface>
HRESULT AnswerInterface(Interface* self, std::initializer_list<IID> answered, const IID& asked, void** object)
{
    if (!(asked == IID_IUnknown) && std::find(answered.begin(), answered.end(), asked) == answered.end())
        return E_NOINTERFACE;
    *object = self;
    return S_OK;
}

// QueryInterface for an object that hands itself out as `self` for IUnknown
// and each of `answered`, adding a reference.
template <class Interface>
HRESULT HandOutInterface(Interface* self, std::initializer_list<IID> answered, const IID& asked, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    const HRESULT hr = AnswerInterface(self, answered, asked, object);
    if (SUCCEEDED(hr))
        self->AddRef();
    return hr;
}

inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
inline constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;
inline constexpr DISPID DISPID_PROPERTYPUT = -3;
inline constexpr DISPID DISPID_NEWENUM = -4;
inline constexpr DISPID DISPID_UNKNOWN = -1;
inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;

struct DISPPARAMS
{
    VARIANTARG* rgvarg = nullptr; // in reverse order: the last argument first
    DISPID* rgdispidNamedArgs = nullptr;
    uint32_t cArgs = 0;
    uint32_t cNamedArgs = 0;
};

struct EXCEPINFO
{
    uint16_t wCode = 0;
    BSTR bstrSource = nullptr;
    BSTR bstrDescription = nullptr;
    HRESULT scode = S_OK;
};

struct ITypeInfo;

struct IDispatch : IUnknown
{
    virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
    virtual HRESULT GetTypeInfo(uint32_t index, LCID locale, ITypeInfo** info) = 0;
    virtual HRESULT GetIDsOfNames(const IID& iid, const char16_t* const* names, uint32_t count, LCID locale,
                                  DISPID* ids) = 0;
    virtual HRESULT Invoke(DISPID id, const IID& iid, LCID locale, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                           EXCEPINFO* exception, uint32_t* argumentError) = 0;

protected:
    ~IDispatch() = default;
};

struct IConnectionPointContainer;
struct IEnumConnections;
struct IEnumConnectionPoints;

struct IConnectionPoint : IUnknown
{
    virtual HRESULT GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT GetConnectionPointContainer(IConnectionPointContainer** container) = 0;
    virtual HRESULT Advise(IUnknown* sink, uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(uint32_t cookie) = 0;
    virtual HRESULT EnumConnections(IEnumConnections** connections) = 0;

protected:
    ~IConnectionPoint() = default;
};

struct IConnectionPointContainer : IUnknown
{
    virtual HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) = 0;
    virtual HRESULT FindConnectionPoint(const IID& iid, IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

struct IClassFactory : IUnknown
{
    virtual HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) = 0;
    virtual HRESULT LockServer(bool lock) = 0;

protected:
    ~IClassFactory() = default;
};

// An owning interface pointer.
template <class T>
class CComPtr
{
public:
    CComPtr() = default;
    CComPtr(T* object) : p(object)
    {
        if (p)
            p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.p) {}
    CComPtr(CComPtr&& other) noexcept : p(other.p) { other.p = nullptr; }
    ~CComPtr()
    {
        if (p)
            p->Release();
    }
    CComPtr& operator=(CComPtr other)
    {
        std::swap(p, other.p);
        return *this;
    }
    T* operator->() const { return p; }
    operator T*() const { return p; }
    T** operator&()
    {
        Reset();
        return &p;
    }
    void Reset()
    {
        if (p)
            p->Release();
        p = nullptr;
    }
    T* Detach()
    {
        T* out = p;
        p = nullptr;
        return out;
    }
    void Attach(T* object)
    {
        Reset();
        p = object;
    }
    T* p = nullptr;
};

// The module: the lock count that keeps a server started for clients alive.
class ComModule
{
public:
    static ComModule& Instance();
    int32_t Lock();
    int32_t Unlock();
    int32_t GetLockCount() const { return m_locks.load(); }

    // Called whenever the count falls to zero (the monitor listens here).
    void SetLastUnlockHandler(std::function<void()> handler);

private:
    std::atomic<int32_t> m_locks{0};
    std::mutex m_handlerMutex;
    std::function<void()> m_lastUnlock;
};

// ---- the class library's object root and wrappers

// Base of every automation class: the reference count lives in the wrapper.
class CComObjectRootEx
{
public:
    virtual ~CComObjectRootEx() = default;
    HRESULT FinalConstruct() { return S_OK; }
    void FinalRelease() {}

protected:
    std::recursive_mutex m_objectLock; // guards an object's connection lists
};

// T provides `HRESULT InternalQueryInterface(const IID&, void**)` handing out its
// interfaces without adding a reference, and may hide FinalConstruct/FinalRelease.
template <class T>
class CComObject final : public RefCounted<T, 0>
{
public:
    template <class... Args>
    explicit CComObject(Args&&... args) : RefCounted<T, 0>(std::forward<Args>(args)...)
    {
        ComModule::Instance().Lock();
    }
    ~CComObject() override
    {
        T::FinalRelease();
        ComModule::Instance().Unlock();
    }

    // The object starts with no reference; its owner adds one.
    template <class... Args>
    static HRESULT CreateInstance(CComObject** object, Args&&... args)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        return RefCounted<T, 0>::HandOutWhenConstructed(new (std::nothrow) CComObject(std::forward<Args>(args)...),
                                                        object, [](CComObject& made) { return made.FinalConstruct(); });
    }

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        const HRESULT hr = T::InternalQueryInterface(iid, object);
        if (SUCCEEDED(hr))
            static_cast<IUnknown*>(*object)->AddRef();
        return hr;
    }
};

// An aggregated object: its interfaces answer for the outer object, and the
// outer object holds it through a separate identity that owns it.
template <class T>
class CComAggObject final : public RefCounted<IUnknown, 0>
{
    class Contained final : public T
    {
    public:
        explicit Contained(IUnknown* outer) : m_outer(outer) {}
        HRESULT QueryInterface(const IID& iid, void** object) override { return m_outer->QueryInterface(iid, object); }
        uint32_t AddRef() override { return m_outer->AddRef(); }
        uint32_t Release() override { return m_outer->Release(); }

    private:
        IUnknown* m_outer;
    };

public:
    explicit CComAggObject(IUnknown* outer) : m_contained(outer) { ComModule::Instance().Lock(); }
    ~CComAggObject() override
    {
        m_contained.FinalRelease();
        ComModule::Instance().Unlock();
    }

    static HRESULT CreateInstance(IUnknown* outer, CComAggObject** object)
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (!outer)
            return E_INVALIDARG;
        return HandOutWhenConstructed(new (std::nothrow) CComAggObject(outer), object,
                                      [](CComAggObject& made) { return made.m_contained.FinalConstruct(); });
    }

    // The non-delegating identity.
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid == IID_IUnknown) {
            *object = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        const HRESULT hr = m_contained.InternalQueryInterface(iid, object);
        if (SUCCEEDED(hr))
            static_cast<IUnknown*>(*object)->AddRef();
        return hr;
    }

private:
    Contained m_contained;
};

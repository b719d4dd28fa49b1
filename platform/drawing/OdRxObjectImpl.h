#pragma once

#include "platform/drawing/OdAlloc.h"
#include "platform/drawing/OdRxObject.h"

#include <atomic>
#include <cstdint>
#include <new>
#include <utility>

// A heap object with an atomic reference count, 1 after construction.
// At count 0 it destroys itself and returns its memory with odrxFree.
template <class T, class TInterface = T>
class OdRxObjectImpl : public T
{
public:
    template <class... Args>
    explicit OdRxObjectImpl(Args&&... args) : T(std::forward<Args>(args)...)
    {}

    // Allocates through odrxAlloc; an allocation failure answers an empty pointer.
    template <class... Args>
    static OdSmartPtr<TInterface> createObject(Args&&... args)
    {
        void* memory = odrxAlloc(sizeof(OdRxObjectImpl));
        if (!memory)
            return OdSmartPtr<TInterface>();
        OdRxObjectImpl* object = nullptr;
        try {
            object = ::new (memory) OdRxObjectImpl(std::forward<Args>(args)...);
        } catch (...) {
            odrxFree(memory);
            throw;
        }
        return OdSmartPtr<TInterface>(static_cast<TInterface*>(object), kOdRxObjAttach);
    }

    static void* operator new(std::size_t bytes)
    {
        void* memory = odrxAlloc(bytes);
        if (!memory)
            throw std::bad_alloc();
        return memory;
    }
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void* memory) { odrxFree(memory); }
    static void operator delete(void*, void*) noexcept {}

    void addRef() override { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void release() override
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    std::int32_t numRefs() const override { return m_refCount.load(std::memory_order_acquire); }

private:
    std::atomic<std::int32_t> m_refCount{1};
};

// An object whose lifetime its owner decides (a member or a process-wide
// singleton): counting does nothing and it is never deleted through release.
template <class T>
class OdStaticRxObject : public T
{
public:
    template <class... Args>
    explicit OdStaticRxObject(Args&&... args) : T(std::forward<Args>(args)...)
    {}

    void addRef() override {}
    void release() override {}
    std::int32_t numRefs() const override { return 1; }
};

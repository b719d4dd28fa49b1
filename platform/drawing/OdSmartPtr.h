#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

class OdRxObject;
class OdRxClass;

// Passed to a smart pointer to take over a reference instead of adding one.
enum OdRxObjMod
{
    kOdRxObjAttach
};

// Throws OdError_NotThatKindOfClass(from, to); out of line so that this header
// needs no error header.
[[noreturn]] void odThrowNotThatKindOfClass(const OdRxClass* from, const OdRxClass* to);
const OdRxClass* odIsAOf(const OdRxObject* pObj);
OdRxObject* odQueryXOf(const OdRxObject* pObj, const OdRxClass* pClass);

// Holds one reference to a run-time object.
// - A raw pointer gains a reference; the kOdRxObjAttach form takes one over.
// - A pointer of an unrelated class is converted through queryX(T::desc()),
//   and a mismatch throws OdError_NotThatKindOfClass(found->isA(), T::desc()).
// - Assigning the object already held does nothing.
template <class T>
class OdSmartPtr
{
public:
    OdSmartPtr() = default;
    OdSmartPtr(std::nullptr_t) {}
    OdSmartPtr(const T* p) : m_p(const_cast<T*>(p)) { internalAddRef(); }
    OdSmartPtr(const T* p, OdRxObjMod) : m_p(const_cast<T*>(p)) {}
    OdSmartPtr(const OdSmartPtr& other) : m_p(other.m_p) { internalAddRef(); }
    OdSmartPtr(OdSmartPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}

    template <class U>
    requires std::is_convertible_v<U*, T*> OdSmartPtr(const OdSmartPtr<U>& other) : m_p(other.get())
    {
        internalAddRef();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> OdSmartPtr(OdSmartPtr<U>&& other) : m_p(other.detach()) {}

    // Typed construction from an object of another class.
    template <class U>
    requires(!std::is_convertible_v<U*, T*> && std::is_convertible_v<U*, const OdRxObject*>) OdSmartPtr(const U* p)
    {
        assignQueried(p);
    }
    template <class U>
    requires(!std::is_convertible_v<U*, T*> && std::is_convertible_v<U*, const OdRxObject*>)
        OdSmartPtr(const OdSmartPtr<U>& other)
    {
        assignQueried(other.get());
    }

    ~OdSmartPtr() { internalRelease(); }

    OdSmartPtr& operator=(const OdSmartPtr& other)
    {
        assign(other.m_p);
        return *this;
    }
    OdSmartPtr& operator=(OdSmartPtr&& other) noexcept
    {
        if (this != &other) {
            internalRelease();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    OdSmartPtr& operator=(const T* p)
    {
        assign(const_cast<T*>(p));
        return *this;
    }
    OdSmartPtr& operator=(std::nullptr_t)
    {
        release();
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> OdSmartPtr& operator=(const OdSmartPtr<U>& other)
    {
        assign(other.get());
        return *this;
    }
    template <class U>
    requires(!std::is_convertible_v<U*, T*> && std::is_convertible_v<U*, const OdRxObject*>) OdSmartPtr&
    operator=(const OdSmartPtr<U>& other)
    {
        OdSmartPtr queried;
        queried.assignQueried(other.get());
        *this = std::move(queried);
        return *this;
    }
    template <class U>
    requires(!std::is_convertible_v<U*, T*> && std::is_convertible_v<U*, const OdRxObject*>) OdSmartPtr&
    operator=(const U* p)
    {
        OdSmartPtr queried;
        queried.assignQueried(p);
        *this = std::move(queried);
        return *this;
    }

    // Takes over the caller's reference to `p`.
    void attach(const T* p)
    {
        internalRelease();
        m_p = const_cast<T*>(p);
    }
    // Gives the reference up without releasing it.
    T* detach() { return std::exchange(m_p, nullptr); }
    // Releases the held object (if any) and becomes null.
    void release()
    {
        internalRelease();
        m_p = nullptr;
    }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    operator T*() const { return m_p; }
    bool isNull() const { return m_p == nullptr; }

private:
    template <class>
    friend class OdSmartPtr;

    void internalAddRef()
    {
        if (m_p)
            m_p->addRef();
    }
    void internalRelease()
    {
        if (m_p)
            std::exchange(m_p, nullptr)->release();
    }
    void assign(T* p)
    {
        if (p == m_p)
            return;
        T* old = m_p;
        m_p = p;
        internalAddRef();
        if (old)
            old->release();
    }
    void assignQueried(const OdRxObject* p)
    {
        internalRelease();
        if (!p)
            return;
        OdRxObject* found = odQueryXOf(p, T::desc());
        if (!found)
            odThrowNotThatKindOfClass(odIsAOf(p), T::desc());
        m_p = static_cast<T*>(found);
    }

    T* m_p = nullptr;
};

using OdRxObjectPtr = OdSmartPtr<OdRxObject>;

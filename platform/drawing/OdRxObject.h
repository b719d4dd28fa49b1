#pragma once

#include "platform/drawing/OdResult.h"
#include "platform/drawing/OdRxMembers.h"
#include "platform/drawing/OdSmartPtr.h"

#include <cstdint>

class OdRxClass;

namespace OdRx {
enum Ordering
{
    kLessThan = -1,
    kEqual = 0,
    kGreaterThan = 1,
    kNotOrderable = 2
};
} // namespace OdRx

// Root of every run-time object: reference counted, typed through its class
// object, and open to protocol extensions found through queryX.
// Counting is abstract here: OdRxObjectImpl counts, OdStaticRxObject does not.
class OdRxObject
{
public:
    // The run-time class members (see OdRxMembers.h); the root's isA is the
    // one every class overrides.
    static OdRxClass* desc();
    virtual OdRxClass* isA() const;
    static OdSmartPtr<OdRxObject> cast(const OdRxObject* pObj);
    static OdSmartPtr<OdRxObject> pseudoConstructor();
    static void rxInit();
    static void rxUninit();

private:
    static OdRxClass* g_pDesc;

public:
    virtual ~OdRxObject() = default;

    // The object itself (one reference added) when its class derives from
    // `pClass`; else the protocol extension registered for `pClass` on the
    // object's class chain (one reference added); else null.
    virtual OdRxObject* queryX(const OdRxClass* pClass) const;
    // queryX that throws OdError_NotThatKindOfClass instead of answering null.
    virtual OdRxObjectPtr x(const OdRxClass* pClass) const;

    virtual void addRef() = 0;
    virtual void release() = 0;
    virtual std::int32_t numRefs() const;

    // A new object of the same class with this one's contents.
    virtual OdRxObjectPtr clone() const;
    virtual void copyFrom(const OdRxObject* pSource);
    virtual OdRx::Ordering comparedTo(const OdRxObject* pOther) const;
    virtual bool isEqualTo(const OdRxObject* pOther) const;

    bool isKindOf(const OdRxClass* pClass) const;

protected:
    OdRxObject() = default;
    OdRxObject(const OdRxObject&) = default;
    OdRxObject& operator=(const OdRxObject&) = default;
};

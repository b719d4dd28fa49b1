/*
 * Implements typed queries and the default copy and comparison operations of the root object.
 * Smart pointers come in through odQueryXOf, which forwards to queryX, and x turns a miss of the
 * same query into an exception. Cloning creates an object through the class object and fills it
 * with copyFrom, which throws until a class overrides it.
 */
#include "platform/drawing/OdRxObject.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"

ODRX_DEFINE_ROOT_MEMBERS(OdRxObject)

void odThrowNotThatKindOfClass(const OdRxClass* from, const OdRxClass* to)
{
    throw OdError_NotThatKindOfClass(from, to);
}

const OdRxClass* odIsAOf(const OdRxObject* pObj)
{
    return pObj ? pObj->isA() : nullptr;
}

OdRxObject* odQueryXOf(const OdRxObject* pObj, const OdRxClass* pClass)
{
    return pObj ? pObj->queryX(pClass) : nullptr;
}

OdRxObject* OdRxObject::queryX(const OdRxClass* pClass) const
{
    if (!pClass)
        return nullptr;
    OdRxClass* mine = isA();
    auto* self = const_cast<OdRxObject*>(this);
    // The root class is matched first, so a query for it succeeds even when isA answers null.
    if (pClass == OdRxObject::desc() || (mine && mine->isDerivedFrom(pClass))) {
        self->addRef();
        return self;
    }
    // The object's own class is asked before its parents, so an extension on a derived class hides
    // one registered higher up.
    for (OdRxClass* cls = mine; cls; cls = cls->myParent()) {
        OdRxObjectPtr extension = cls->getX(pClass);
        if (!extension.isNull())
            return extension.detach();
    }
    return nullptr;
}

OdRxObjectPtr OdRxObject::x(const OdRxClass* pClass) const
{
    OdRxObject* found = queryX(pClass);
    if (!found)
        throw OdError_NotThatKindOfClass(isA(), pClass);
    // queryX already added the reference, so attaching avoids counting it twice.
    return OdRxObjectPtr(found, kOdRxObjAttach);
}

std::int32_t OdRxObject::numRefs() const
{
    return 1;
}

bool OdRxObject::isKindOf(const OdRxClass* pClass) const
{
    const OdRxClass* mine = isA();
    return mine && mine->isDerivedFrom(pClass);
}

OdRxObjectPtr OdRxObject::clone() const
{
    OdRxClass* cls = isA();
    OdRxObjectPtr copy = cls ? cls->create() : OdRxObjectPtr();
    if (copy.isNull())
        throw OdError(eNotApplicable);
    // If this throws, the smart pointer releases the new object.
    copy->copyFrom(this);
    return copy;
}

void OdRxObject::copyFrom(const OdRxObject*)
{
    throw OdError(eNotApplicable);
}

OdRx::Ordering OdRxObject::comparedTo(const OdRxObject*) const
{
    throw OdError(eNotApplicable);
}

bool OdRxObject::isEqualTo(const OdRxObject*) const
{
    throw OdError(eNotApplicable);
}

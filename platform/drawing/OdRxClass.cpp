#include "platform/drawing/OdRxClass.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

OdRxClass::OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstructor, int dwgVersion,
                     int maintenanceVersion, int proxyFlags, const OdString& dxfName, const OdString& appName)
    : m_name(name), m_parent(parent), m_pseudoConstructor(pseudoConstructor), m_dwgVersion(dwgVersion),
      m_maintenanceVersion(maintenanceVersion), m_proxyFlags(proxyFlags), m_dxfName(dxfName), m_appName(appName)
{}

int OdRxClass::getDwgVersion(int* maintenanceVersion) const
{
    if (maintenanceVersion)
        *maintenanceVersion = m_maintenanceVersion;
    return m_dwgVersion;
}

bool OdRxClass::isDerivedFrom(const OdRxClass* other) const
{
    if (!other)
        return false;
    for (const OdRxClass* cls = this; cls; cls = cls->m_parent)
        if (cls == other)
            return true;
    return false;
}

OdRxObjectPtr OdRxClass::create() const
{
    return m_pseudoConstructor ? m_pseudoConstructor() : OdRxObjectPtr();
}

OdRxObjectPtr OdRxClass::addX(OdRxClass* pProtocolClass, OdRxObject* pProtocolObject)
{
    if (!pProtocolClass)
        throw OdError(eInvalidInput);
    OdRxObjectPtr previous = getX(pProtocolClass);
    if (pProtocolObject)
        m_extensions[pProtocolClass] = pProtocolObject;
    else
        m_extensions.erase(pProtocolClass);
    return previous;
}

OdRxObjectPtr OdRxClass::getX(const OdRxClass* pProtocolClass) const
{
    const auto it = m_extensions.find(pProtocolClass);
    return it == m_extensions.end() ? OdRxObjectPtr() : it->second;
}

OdRxObjectPtr OdRxClass::delX(OdRxClass* pProtocolClass)
{
    const auto it = m_extensions.find(pProtocolClass);
    if (it == m_extensions.end())
        return OdRxObjectPtr();
    OdRxObjectPtr removed = it->second;
    m_extensions.erase(it);
    return removed;
}

OdRxDictionary* odrxClassDictionary()
{
    // Lives for the whole process: class objects must outlive every object
    // that points to them through isA().
    static OdRxDictionary* dictionary = odrxCreateRxDictionary().detach();
    return dictionary;
}

OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstructor,
                        int dwgVersion, int maintenanceVersion, int proxyFlags, const OdString& dxfName,
                        const OdString& appName)
{
    OdRxDictionary* classes = odrxClassDictionary();
    if (name.isEmpty())
        throw OdError(eInvalidInput);
    if (classes->has(name))
        throw OdError(eExtendedError);
    OdSmartPtr<OdRxClass> cls = OdRxObjectImpl<OdRxClass>::createObject(
        name, parent, pseudoConstructor, dwgVersion, maintenanceVersion, proxyFlags, dxfName, appName);
    if (cls.isNull())
        throw OdError(eExtendedError);
    classes->putAt(name, cls.get());
    // The dictionary's reference keeps the class alive.
    return cls.get();
}

void deleteOdRxClass(OdRxClass* pClass)
{
    OdRxDictionary* classes = odrxClassDictionary();
    if (!pClass)
        throw OdError(eNotInitializedYet);
    OdRxObjectPtr entry = classes->getAt(pClass->name());
    if (entry.get() != pClass)
        throw OdError(eNotInitializedYet);
    classes->remove(pClass->name());
}

OdRxObjectPtr odrxCreateObject(const OdString& className)
{
    OdRxObjectPtr entry = odrxClassDictionary()->getAt(className);
    if (entry.isNull())
        throw OdError(eKeyNotFound);
    OdRxObjectPtr object = static_cast<OdRxClass*>(entry.get())->create();
    if (object.isNull())
        throw OdError(eNotApplicable);
    return object;
}

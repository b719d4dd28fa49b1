/*
 * Keeps the run-time classes: each is an object with a parent link, an optional constructor
 * function and a map of protocol extensions. newOdRxClass enters a class in a process-wide
 * dictionary by name, odrxCreateObject looks it up there and calls its constructor, and
 * deleteOdRxClass takes it out again. Extensions of all classes share one reader-writer lock,
 * while the dictionary functions here take no lock of their own.
 */
#include "platform/drawing/OdRxClass.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxObjectImpl.h"

#include <mutex>
#include <shared_mutex>

ODRX_NO_CONS_DEFINE_MEMBERS(OdRxClass, OdRxObject)

namespace {
// One lock for every class's extensions: they change a few times in a
// process's life, at start-up and shut-down.
std::shared_mutex& extensionsLock()
{
    static std::shared_mutex lock;
    return lock;
}
} // namespace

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
    // Compares addresses up the parent chain, starting with this class, so a class counts as
    // derived from itself.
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
    OdRxObjectPtr previous;
    std::unique_lock<std::shared_mutex> hold(extensionsLock());
    const auto it = m_extensions.find(pProtocolClass);
    // The old entry is moved out whether or not a new one follows, so a null protocol object acts
    // as a removal.
    if (it != m_extensions.end()) {
        previous = std::move(it->second);
        m_extensions.erase(it);
    }
    if (pProtocolObject) {
        // Raised before the entry goes in, and never lowered again, even by delX. A class that
        // once had an extension therefore always takes the locked path in getX.
        m_extended.store(true, std::memory_order_release);
        m_extensions[pProtocolClass] = pProtocolObject;
    }
    hold.unlock();
    return previous; // released, if it was the last reference, outside the lock
}

OdRxObjectPtr OdRxClass::getX(const OdRxClass* pProtocolClass) const
{
    if (!m_extended.load(std::memory_order_acquire))
        return OdRxObjectPtr();
    std::shared_lock<std::shared_mutex> hold(extensionsLock());
    const auto it = m_extensions.find(pProtocolClass);
    // The smart pointer is copied while the shared lock is held, so the caller's extension stays
    // alive even if another thread removes it straight afterwards.
    return it == m_extensions.end() ? OdRxObjectPtr() : it->second;
}

OdRxObjectPtr OdRxClass::delX(OdRxClass* pProtocolClass)
{
    std::lock_guard<std::shared_mutex> hold(extensionsLock());
    const auto it = m_extensions.find(pProtocolClass);
    if (it == m_extensions.end())
        return OdRxObjectPtr();
    // Takes a reference before the erase, so the extension is not destroyed while the lock is
    // held.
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
    // A taken name is refused before the class object is created, so the existing entry is never
    // overwritten.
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
    // The entry is matched by address as well as name, so a different class registered under the
    // same name is not removed by mistake.
    OdRxObjectPtr entry = classes->getAt(pClass->name());
    if (entry.get() != pClass)
        throw OdError(eNotInitializedYet);
    // This drops the dictionary's reference, which may be the last one, so callers should not use
    // the pointer afterwards; rxUninit clears its own copy.
    classes->remove(pClass->name());
}

OdRxObjectPtr odrxCreateObject(const OdString& className)
{
    OdRxObjectPtr entry = odrxClassDictionary()->getAt(className);
    if (entry.isNull())
        throw OdError(eKeyNotFound);
    // The cast is unchecked and relies on the dictionary holding nothing but OdRxClass objects. An
    // unknown name has already thrown eKeyNotFound; a class without a constructor gives null here
    // and throws eNotApplicable.
    OdRxObjectPtr object = static_cast<OdRxClass*>(entry.get())->create();
    if (object.isNull())
        throw OdError(eNotApplicable);
    return object;
}

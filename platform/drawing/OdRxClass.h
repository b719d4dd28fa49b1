#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

#include <atomic>
#include <map>
#include <vector>

class OdRxDictionary;
using OdRxDictionaryPtr = OdSmartPtr<OdRxDictionary>;

using OdPseudoConstructorType = OdRxObjectPtr (*)();

// A run-time class. Classes are identified by address; the class dictionary
// maps each name to its class object.
class OdRxClass : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxClass);

public:
    OdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstructor, int dwgVersion,
              int maintenanceVersion, int proxyFlags, const OdString& dxfName, const OdString& appName);

    const OdString& name() const { return m_name; }
    const OdString& dxfName() const { return m_dxfName; }
    const OdString& appName() const { return m_appName; }
    OdRxClass* myParent() const { return m_parent; }
    int proxyFlags() const { return m_proxyFlags; }
    int getDwgVersion(int* maintenanceVersion = nullptr) const;

    // True when this class is `other` or derives from it.
    bool isDerivedFrom(const OdRxClass* other) const;

    // A new object of this class; null for an abstract class.
    OdRxObjectPtr create() const;
    OdPseudoConstructorType constructor() const { return m_pseudoConstructor; }
    void setConstructor(OdPseudoConstructorType pseudoConstructor) { m_pseudoConstructor = pseudoConstructor; }

    // Protocol extensions: addX returns the extension it replaced, delX the
    // one it removed. A drawing may be read on one thread while another adds
    // extensions (the modules loaded at start-up), and every failed cast asks
    // each class of its object: a class that never had one is asked without a
    // lock.
    OdRxObjectPtr addX(OdRxClass* pProtocolClass, OdRxObject* pProtocolObject);
    OdRxObjectPtr getX(const OdRxClass* pProtocolClass) const;
    OdRxObjectPtr delX(OdRxClass* pProtocolClass);

    // Overrules attached to this class, first consulted first; kept by
    // OdRxOverrule's registration.
    const std::vector<OdRxObjectPtr>& overrules() const { return m_overrules; }
    std::vector<OdRxObjectPtr>& overrules() { return m_overrules; }

private:
    OdString m_name;
    OdRxClass* m_parent;
    OdPseudoConstructorType m_pseudoConstructor;
    int m_dwgVersion;
    int m_maintenanceVersion;
    int m_proxyFlags;
    OdString m_dxfName;
    OdString m_appName;
    std::map<const OdRxClass*, OdRxObjectPtr> m_extensions; // under the extensions' lock
    std::atomic<bool> m_extended{false};                    // set before the first extension enters
    std::vector<OdRxObjectPtr> m_overrules;
};

using OdRxClassPtr = OdSmartPtr<OdRxClass>;

// Creates a class and enters it in the class dictionary. A taken name throws
// OdError(eExtendedError, 313).
OdRxClass* newOdRxClass(const OdString& name, OdRxClass* parent, OdPseudoConstructorType pseudoConstructor = nullptr,
                        int dwgVersion = 0, int maintenanceVersion = 0, int proxyFlags = 0,
                        const OdString& dxfName = OdString(), const OdString& appName = OdString());
// Removes a class from the class dictionary; an unknown class throws
// OdError(eNotInitializedYet, 254).
void deleteOdRxClass(OdRxClass* pClass);

// Name -> class. Never emptied by platform shut-down: class objects of
// self-registering classes must outlive every object of theirs.
OdRxDictionary* odrxClassDictionary();

// An object of the named class; an unknown or abstract class throws.
OdRxObjectPtr odrxCreateObject(const OdString& className);

// ---------------------------------------------------------------------------
// Definitions of the members declared by ODRX_DECLARE_MEMBERS.
//
// Classes defined with the plain forms register themselves the first time
// desc() is asked, so a class is usable before platform start-up; the
// _EXPLICIT forms answer a null desc() until rxInit() has been called.

inline OdRxObjectPtr odrxCallPseudoConstructor(OdPseudoConstructorType pseudoConstructor)
{
    return pseudoConstructor ? pseudoConstructor() : OdRxObjectPtr();
}

#define ODRX_DEFINE_MEMBERS_IMPL(ClassName, ParentDesc, CtorFunction, DwgVer, MaintVer, ProxyFlags, Name, DxfName,     \
                                 AppName, AutoRegister)                                                                \
    OdRxClass* ClassName::g_pDesc = nullptr;                                                                           \
    OdRxClass* ClassName::desc()                                                                                       \
    {                                                                                                                  \
        if (!g_pDesc && (AutoRegister))                                                                                \
            rxInit();                                                                                                  \
        return g_pDesc;                                                                                                \
    }                                                                                                                  \
    OdRxClass* ClassName::isA() const                                                                                  \
    {                                                                                                                  \
        return desc();                                                                                                 \
    }                                                                                                                  \
    OdSmartPtr<ClassName> ClassName::cast(const OdRxObject* pObj)                                                      \
    {                                                                                                                  \
        if (!pObj || !desc())                                                                                          \
            return OdSmartPtr<ClassName>();                                                                            \
        return OdSmartPtr<ClassName>(static_cast<ClassName*>(pObj->queryX(desc())), kOdRxObjAttach);                   \
    }                                                                                                                  \
    OdRxObjectPtr ClassName::pseudoConstructor()                                                                       \
    {                                                                                                                  \
        return odrxCallPseudoConstructor(static_cast<OdPseudoConstructorType>(CtorFunction));                          \
    }                                                                                                                  \
    void ClassName::rxInit()                                                                                           \
    {                                                                                                                  \
        if (!g_pDesc)                                                                                                  \
            g_pDesc = ::newOdRxClass(OdString(Name), ParentDesc, static_cast<OdPseudoConstructorType>(CtorFunction),   \
                                     DwgVer, MaintVer, ProxyFlags, OdString(DxfName), OdString(AppName));              \
    }                                                                                                                  \
    void ClassName::rxUninit()                                                                                         \
    {                                                                                                                  \
        if (g_pDesc) {                                                                                                 \
            ::deleteOdRxClass(g_pDesc);                                                                                \
            g_pDesc = nullptr;                                                                                         \
        }                                                                                                              \
    }

// The root class: no parent.
#define ODRX_DEFINE_ROOT_MEMBERS(ClassName)                                                                            \
    ODRX_DEFINE_MEMBERS_IMPL(ClassName, nullptr, nullptr, 0, 0, 0, #ClassName, "", "", true)

// An abstract class (create() answers null), registering itself on first use.
#define ODRX_NO_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                                            \
    ODRX_DEFINE_MEMBERS_IMPL(ClassName, ParentClass::desc(), nullptr, 0, 0, 0, #ClassName, "", "", true)

// A creatable class whose objects are OdRxObjectImpl<ClassName>; needs
// "platform/drawing/OdRxObjectImpl.h".
#define ODRX_CONS_DEFINE_MEMBERS(ClassName, ParentClass)                                                               \
    static OdRxObjectPtr odrxConstruct_##ClassName()                                                                   \
    {                                                                                                                  \
        return OdRxObjectImpl<ClassName>::createObject();                                                              \
    }                                                                                                                  \
    ODRX_DEFINE_MEMBERS_IMPL(ClassName, ParentClass::desc(), &odrxConstruct_##ClassName, 0, 0, 0, #ClassName, "", "",  \
                             true)

// Full form. CtorFunction is an OdPseudoConstructorType or nullptr (abstract);
// Name, DxfName and AppName are narrow literals; with AutoRegister false,
// desc() stays null until rxInit() is called.
#define ODRX_DEFINE_MEMBERS2(ClassName, ParentClass, CtorFunction, DwgVer, MaintVer, ProxyFlags, Name, DxfName,        \
                             AppName, AutoRegister)                                                                    \
    ODRX_DEFINE_MEMBERS_IMPL(ClassName, ParentClass::desc(), CtorFunction, DwgVer, MaintVer, ProxyFlags, Name,         \
                             DxfName, AppName, AutoRegister)

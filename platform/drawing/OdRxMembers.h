#pragma once

// Run-time class members of a platform class. Put ODRX_DECLARE_MEMBERS(Class)
// in the class body and one of the ODRX_..._DEFINE_MEMBERS macros of
// "platform/drawing/OdRxClass.h" in a source file. The class then has
//   static OdRxClass* desc();              its class object
//   OdRxClass* isA() const override;       the object's class (OdRxObject,
//                                          the root, declares it itself)
//   static OdSmartPtr<Class> cast(p);      typed query, null when not that kind
//   static OdRxObjectPtr pseudoConstructor();
//   static void rxInit(); static void rxUninit();
class OdRxClass;
class OdRxObject;
template <class T>
class OdSmartPtr;

#define ODRX_DECLARE_MEMBERS(ClassName)                                                                                \
public:                                                                                                                \
    static OdRxClass* desc();                                                                                          \
    OdRxClass* isA() const override;                                                                                   \
    static OdSmartPtr<ClassName> cast(const OdRxObject* pObj);                                                         \
    static OdSmartPtr<OdRxObject> pseudoConstructor();                                                                 \
    static void rxInit();                                                                                              \
    static void rxUninit();                                                                                            \
                                                                                                                       \
private:                                                                                                               \
    static OdRxClass* g_pDesc;                                                                                         \
                                                                                                                       \
public:

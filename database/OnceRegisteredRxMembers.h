#pragma once

// The run-time class members of a database-layer class that the program
// registers by hand, once, under its platform parent. Put
// ORVEL_DECLARE_ONCE_REGISTERED_MEMBERS(); first in the class body and
// ORVEL_DEFINE_ONCE_REGISTERED_MEMBERS(Class, Parent) in its source file,
// which needs "platform/drawing/OdError.h" and "platform/drawing/OdRxClass.h".
// The class declares its own pseudoConstructor(), which the class object
// creates objects with. Unlike the platform's own classes, nothing registers
// on first use:
//   desc()      null until rxInit();
//   isA()       the registered class, the parent's until then;
//   rxInit()    registers the class under its own name; a second
//               registration throws OdError(eExtendedError);
//   rxUninit()  removes it; without one it throws OdError(eNotInitializedYet).
class OdRxClass;

#define ORVEL_DECLARE_ONCE_REGISTERED_MEMBERS()                                                                        \
public:                                                                                                                \
    static OdRxClass* desc();                                                                                          \
    OdRxClass* isA() const override;                                                                                   \
    static void rxInit();                                                                                              \
    static void rxUninit();                                                                                            \
                                                                                                                       \
private:                                                                                                               \
    static OdRxClass* g_pDesc;                                                                                         \
                                                                                                                       \
public:

#define ORVEL_DEFINE_ONCE_REGISTERED_MEMBERS(ClassName, ParentClass)                                                   \
    OdRxClass* ClassName::g_pDesc = nullptr;                                                                           \
    OdRxClass* ClassName::desc()                                                                                       \
    {                                                                                                                  \
        return g_pDesc;                                                                                                \
    }                                                                                                                  \
    OdRxClass* ClassName::isA() const                                                                                  \
    {                                                                                                                  \
        return g_pDesc ? g_pDesc : ParentClass::desc();                                                                \
    }                                                                                                                  \
    void ClassName::rxInit()                                                                                           \
    {                                                                                                                  \
        if (g_pDesc)                                                                                                   \
            throw OdError(eExtendedError);                                                                             \
        g_pDesc = ::newOdRxClass(OdString(#ClassName), ParentClass::desc(), &pseudoConstructor);                       \
    }                                                                                                                  \
    void ClassName::rxUninit()                                                                                         \
    {                                                                                                                  \
        if (!g_pDesc)                                                                                                  \
            throw OdError(eNotInitializedYet);                                                                         \
        ::deleteOdRxClass(g_pDesc);                                                                                    \
        g_pDesc = nullptr;                                                                                             \
    }

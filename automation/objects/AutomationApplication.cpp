/*
 * Keeps the one application object, its window layer and the registered factories in a single
 * process-wide slot. The setters only store pointers, so whoever registers something keeps it
 * alive. Factories belong in the slot before CreateZrAcadApplication runs, because the new object
 * asks for the Preferences factory while it is being constructed.
 */
#include "automation/objects/AutomationApplication.h"

#include "automation/objects/AutomationIds.h"
#include "automation/objects/CZrAcadApplication.h"
#include "platform/com/ComRuntime.h"

namespace {

struct ApplicationSlot
{
    CComObject<CZrAcadApplication>* object = nullptr;
    uint32_t activeCookie = 0;
    AutomationWindows* windows = nullptr;
    DatabaseAutomationProvider databaseProvider = nullptr;
    AutomationChildFactory childFactories[kAutomationChildCount] = {};
};

ApplicationSlot& Slot()
{
    // Built on first use, so a registration made during static initialisation already finds the
    // slot.
    static ApplicationSlot slot;
    return slot;
}

} // namespace

CZrAcadApplication* GetZrAcadApplication()
{
    return Slot().object;
}

IDispatch* GetZrAcadApplicationDispatch()
{
    if (!Slot().object)
        return nullptr;
    IDispatch* dispatch = nullptr;
    Slot().object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    return dispatch;
}

HRESULT ReturnApplicationInto(VARIANT* out)
{
    if (!out)
        return E_INVALIDARG;
    IDispatch* application = GetZrAcadApplicationDispatch();
    if (!application)
        return E_FAIL;
    // Cleared only once an object is in hand: on E_FAIL the caller's variant keeps its old value.
    VariantClear(out);
    out->vt = VT_DISPATCH;
    out->pdispVal = application; // the reference goes to the caller
    return S_OK;
}

void CreateZrAcadApplication(bool embedding)
{
    ApplicationSlot& slot = Slot();
    if (embedding || slot.object)
        return;
    CComObject<CZrAcadApplication>* made = nullptr;
    if (FAILED(CComObject<CZrAcadApplication>::CreateInstance(&made)))
        return;
    // The slot's own reference, given back by ReleaseZrAcadApplication.
    made->AddRef();
    slot.object = made;
    RegisterActiveObject(static_cast<IDispatch*>(made), CLSID_AcadApplication, ACTIVEOBJECT_STRONG, &slot.activeCookie);
}

void ReleaseZrAcadApplication()
{
    ApplicationSlot& slot = Slot();
    if (!slot.object)
        return;
    // A cookie of 0 means nothing was registered. The strong registration holds a reference too,
    // so it has to be revoked for the object to go away.
    if (slot.activeCookie)
        RevokeActiveObject(slot.activeCookie);
    slot.activeCookie = 0;
    CComObject<CZrAcadApplication>* object = slot.object;
    // Emptied before the release, so code that runs during the object's teardown finds no
    // application.
    slot.object = nullptr;
    object->Release();
}

void SetAutomationWindows(AutomationWindows* windows)
{
    Slot().windows = windows;
}

AutomationWindows* GetAutomationWindows()
{
    return Slot().windows;
}

void SetAutomationChildFactory(AutomationChild child, AutomationChildFactory factory)
{
    Slot().childFactories[int(child)] = factory;
}

AutomationChildFactory GetAutomationChildFactory(AutomationChild child)
{
    return Slot().childFactories[int(child)];
}

void SetDatabaseAutomationProvider(DatabaseAutomationProvider provider)
{
    Slot().databaseProvider = provider;
}

DatabaseAutomationProvider GetDatabaseAutomationProvider()
{
    return Slot().databaseProvider;
}

/*
 * Keeps the process's COM state in function-local statics: the registry store, a table of class
 * factories, a table of active objects and the listener told when the active objects change.
 * Registering takes a reference and hands back a cookie; revoking with that cookie drops the
 * reference. Creating an object finds its factory in the class table and lets the factory make it,
 * while a program id is turned into a class id through the registry. The tables are used without a
 * lock, so calls must not overlap between threads.
 */
#include "platform/com/ComRuntime.h"

#include "platform/win/RegistryStore.h"

#include <map>
#include <memory>

namespace {

struct ClassEntry
{
    CLSID clsid;
    IUnknown* factory;
};

struct ActiveEntry
{
    CLSID clsid;
    IUnknown* object;
};

std::unique_ptr<RegistryStore>& RegistrySlot()
{
    static std::unique_ptr<RegistryStore> store;
    return store;
}

std::map<uint32_t, ClassEntry>& ClassTable()
{
    static std::map<uint32_t, ClassEntry> table;
    return table;
}

std::map<uint32_t, ActiveEntry>& ActiveTable()
{
    static std::map<uint32_t, ActiveEntry> table;
    return table;
}

std::function<void()>& ActiveListener()
{
    static std::function<void()> listener;
    return listener;
}

uint32_t NextCookie()
{
    // Counting starts at 1 and serves both tables, so a class registered first gets 1 and an
    // active object after it gets 2.
    static uint32_t cookie = 0;
    return ++cookie;
}

} // namespace

RegistryStore& ComRegistry()
{
    auto& slot = RegistrySlot();
    if (!slot)
        slot = std::make_unique<RegistryStore>();
    return *slot;
}

void SetComRegistryFile(const QString& path)
{
    // The earlier store is destroyed here, so a reference got from ComRegistry() before this call
    // must not be used after it.
    RegistrySlot() = std::make_unique<RegistryStore>(path);
}

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* factory, uint32_t, uint32_t, uint32_t* cookie)
{
    if (!factory || !cookie)
        return E_INVALIDARG;
    factory->AddRef();
    *cookie = NextCookie();
    ClassTable()[*cookie] = ClassEntry{clsid, factory};
    return S_OK;
}

HRESULT CoRevokeClassObject(uint32_t cookie)
{
    auto& table = ClassTable();
    const auto it = table.find(cookie);
    if (it == table.end())
        return E_INVALIDARG;
    IUnknown* factory = it->second.factory;
    // The entry goes before Release, because dropping the last reference can run code that looks
    // at the table again.
    table.erase(it);
    factory->Release();
    return S_OK;
}

HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // The map is ordered by cookie, so of two factories registered for one class the earlier
    // answers until it is revoked.
    for (const auto& [cookie, entry] : ClassTable())
        if (entry.clsid == clsid)
            return entry.factory->QueryInterface(iid, object);
    return REGDB_E_CLASSNOTREG;
}

HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t, const IID& iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    CComPtr<IClassFactory> factory;
    const HRESULT hr = CoGetClassObject(clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr))
        return hr;
    return factory->CreateInstance(outer, iid, object);
}

HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid)
{
    if (!clsid)
        return E_INVALIDARG;
    RegistryStore& registry = ComRegistry();
    registry.Load();
    QString text;
    // The current user's classes are tried first and win; a missing or unreadable id there falls
    // through to HKEY_CLASSES_ROOT.
    for (const QString& root :
         {QStringLiteral("HKEY_CURRENT_USER\\Software\\Classes\\"), QStringLiteral("HKEY_CLASSES_ROOT\\")}) {
        if (!progId.isEmpty() && registry.Value(root + progId + QStringLiteral("\\CLSID"), QString(), &text) &&
            GUID::FromString(text, clsid))
            return S_OK;
    }
    return CO_E_CLASSSTRING;
}

HRESULT OleRun(IUnknown* object)
{
    return object ? S_OK : E_INVALIDARG;
}

HRESULT RegisterActiveObject(IUnknown* object, const CLSID& clsid, uint32_t, uint32_t* cookie)
{
    if (!object || !cookie)
        return E_INVALIDARG;
    object->AddRef(); // ACTIVEOBJECT_STRONG
    *cookie = NextCookie();
    ActiveTable()[*cookie] = ActiveEntry{clsid, object};
    // The listener runs after the table has changed, so it sees the new set.
    if (ActiveListener())
        ActiveListener()();
    return S_OK;
}

HRESULT RevokeActiveObject(uint32_t cookie)
{
    auto& table = ActiveTable();
    const auto it = table.find(cookie);
    if (it == table.end())
        return E_INVALIDARG;
    IUnknown* object = it->second.object;
    table.erase(it);
    object->Release();
    if (ActiveListener())
        ActiveListener()();
    return S_OK;
}

HRESULT GetActiveObject(const CLSID& clsid, IUnknown** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    for (const auto& [cookie, entry] : ActiveTable()) {
        if (entry.clsid == clsid) {
            *object = entry.object;
            entry.object->AddRef();
            return S_OK;
        }
    }
    return MK_E_UNAVAILABLE;
}

void SetActiveObjectListener(std::function<void()> listener)
{
    ActiveListener() = std::move(listener);
}

#pragma once

#include "platform/com/ComObjects.h"

#include <QString>

class RegistryStore;

// The process's COM runtime: the registry it reads and writes, the class table,
// the active objects and the program-id look-up. In-process only; the local
// channel carries other programs' calls into it.

// The registry store COM uses; tests point it at their own file.
RegistryStore& ComRegistry();
void SetComRegistryFile(const QString& path);

HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* factory, uint32_t context, uint32_t flags,
                              uint32_t* cookie);
HRESULT CoRevokeClassObject(uint32_t cookie);
HRESULT CoGetClassObject(const CLSID& clsid, const IID& iid, void** object);
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** object);
HRESULT CLSIDFromProgID(const QString& progId, CLSID* clsid);
HRESULT OleRun(IUnknown* object);

HRESULT RegisterActiveObject(IUnknown* object, const CLSID& clsid, uint32_t flags, uint32_t* cookie);
HRESULT RevokeActiveObject(uint32_t cookie);
HRESULT GetActiveObject(const CLSID& clsid, IUnknown** object);
// Told whenever the set of active objects changes (the channel's public name follows it).
void SetActiveObjectListener(std::function<void()> listener);

inline constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
inline constexpr uint32_t CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr uint32_t CLSCTX_ALL = 0x17;
inline constexpr uint32_t REGCLS_MULTIPLEUSE = 1;
inline constexpr uint32_t ACTIVEOBJECT_STRONG = 0;

#pragma once

#include "platform/drawing/OdRxModule.h"

#include <cstdint>

// Loads, finds and unloads modules. Modules are identified by file name: a
// module loaded as "/opt/app/ZRCurves_3.05_9.tx" is found again as
// "ZRCurves", "ZRCurves.tx" or the full name.
class OdRxDynamicLinker : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxDynamicLinker);

public:
    // The module already loaded under that name, or the one the system
    // services load (null when they cannot). `silent` suppresses the warning
    // about a failed load.
    virtual OdRxModulePtr loadModule(const OdString& moduleFileName, bool silent = true) = 0;
    // False when no such module is loaded or it refuses to unload.
    virtual bool unloadModule(const OdString& moduleFileName) = 0;
    // Looks a loaded module up without loading anything.
    virtual OdRxModulePtr getModule(const OdString& moduleFileName) const = 0;
    virtual std::uint32_t numModules() const = 0;
    virtual OdRxModulePtr getModule(std::uint32_t index) const = 0;
    // Unloads every module, the last loaded first.
    virtual void unloadAll() = 0;
};

OdRxDynamicLinker* odrxDynamicLinker();

// The built-in module table: modules compiled into the program, found by
// their file's base name (e.g. "ZRCurves_3.05_9") before any file is tried.
using OdBuiltInModuleFactory = OdRxModulePtr (*)();
void odrxRegisterBuiltInModule(const OdString& baseName, OdBuiltInModuleFactory factory);
void odrxUnregisterBuiltInModule(const OdString& baseName);
bool odrxHasBuiltInModule(const OdString& baseName);

// The real loading and unloading behind OdRxSystemServices' defaults: the
// built-in table by base name first, else a shared object at an absolute
// path through its OD_MODULE_ENTRY_POINT. A relative name is refused (null),
// so no search path or working folder is ever consulted.
OdRxModule* odrxLoadModuleFile(const OdString& moduleFileName, bool silent);
void odrxUnloadModuleObject(OdRxModule* module);

// The version suffix of module file base names.
inline constexpr const OdChar* kOdModuleVersionSuffix = u"_3.05_9";

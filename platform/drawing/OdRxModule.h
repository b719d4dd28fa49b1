#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdString.h"

// A loaded module. initApp runs once when the module is loaded and uninitApp
// once before it is unloaded.
class OdRxModule : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdRxModule);

public:
    // The name it was loaded under.
    virtual OdString moduleName() const { return m_moduleName; }
    virtual OdString appName() const { return m_appName.isEmpty() ? m_moduleName : m_appName; }
    virtual void initApp() {}
    virtual void uninitApp() {}
    // True when the module may be unloaded now.
    virtual bool isValidToUnload() const { return true; }

    // Set by the loader.
    void setModuleName(const OdString& name) { m_moduleName = name; }
    void setAppName(const OdString& name) { m_appName = name; }

private:
    OdString m_moduleName;
    OdString m_appName;
};
using OdRxModulePtr = OdSmartPtr<OdRxModule>;

// Shared objects loaded as modules export this C function, which answers a
// new module object (one reference, taken over by the loader).
#define OD_MODULE_ENTRY_POINT "odrxCreateModuleObject"
extern "C" {
using OdModuleEntryPoint = OdRxModule* (*)();
}

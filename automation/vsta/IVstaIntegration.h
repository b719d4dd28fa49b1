/*
 * Declares the COM interface through which the host drives the VSTA component: loading, shortcuts,
 * macros and recording. Calls go by vtable slot, so the order and signatures of the methods are a
 * binary contract, and moving one would make a call land in another.
 */
#pragma once

#include "platform/com/ComObjects.h"

// The integration component's interface, after IDispatch's members in its
// declared order.
extern const CLSID CLSID_VstaIntegration; // {C01AC88E-3AEF-4C32-BDB1-BAF9F3867033}
extern const IID IID_IVstaIntegration;    // {AF19773D-8C17-4C7A-8CFE-01C771085AC4}

struct IVstaIntegration : IDispatch
{
    virtual HRESULT Load(IDispatch* application, BSTR hostId) = 0;
    virtual HRESULT Unload() = 0;
    virtual HRESULT StartMacroRecording() = 0;
    virtual HRESULT EmitCommands(SAFEARRAY* commands) = 0;
    virtual HRESULT StopMacroRecording() = 0;
    // The caller owns the returned array and destroys it.
    virtual HRESULT GetMacros(SAFEARRAY** macros) = 0;
    virtual HRESULT ExecuteMacro(BSTR macro) = 0;
    virtual HRESULT EditMacro(BSTR macro) = 0;
    virtual HRESULT SetContext(BSTR hostId, BSTR manufacturer, BSTR rootPath) = 0;
    virtual HRESULT SetupHost(int32_t forceUpdate) = 0;
    virtual HRESULT BuildShortcutPaths() = 0;
    virtual HRESULT CreateShortcuts() = 0;
    virtual HRESULT CleanShortcuts() = 0;

protected:
    ~IVstaIntegration() = default;
};

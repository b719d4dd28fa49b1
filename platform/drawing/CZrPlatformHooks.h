#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdRxObject.h"

// The geometry library's hook: every operation keeps the platform's own
// behaviour, so an application's object only needs to be registered.
class CZrGeExtension
{
public:
    virtual ~CZrGeExtension() = default;
};

void SetZrGeExtension(CZrGeExtension* extension);
CZrGeExtension* GetZrGeExtension();

// The root library's hook over the editor reactors' state bytes.
class CZrRootExtension
{
public:
    virtual ~CZrRootExtension() = default;
    // Reads and clears bit 0 of every editor reactor's state; true when any had it.
    virtual bool ConsumeEditorReactorFlag(const OdArray<OdRxObject*>& reactors) = 0;
    // Sets bit 1 of every editor reactor's state.
    virtual bool MarkEditorReactors(const OdArray<OdRxObject*>& reactors) = 0;
};

void SetZrRootExtension(CZrRootExtension* extension);
CZrRootExtension* GetZrRootExtension();

#pragma once

#include "platform/kernel/CZrModule.h"

#include <vector>

class OdRxModule;

// Receives module events.
class CZrModuleEventSink
{
public:
    virtual ~CZrModuleEventSink() = default;
    virtual void OnModuleEvent(CZrModule::ModuleEvent event, OdRxModule* module, CZrModule::CZrEventData* data) = 0;
};

// The process's module-event channel. Sinks are told in the order they were
// added; a sink may remove itself (or others) while being told.
class CZrModuleEvents
{
public:
    static void Fire_Event(CZrModule::ModuleEvent event, OdRxModule* module, CZrModule::CZrEventData* data);
    static void AddSink(CZrModuleEventSink* sink);
    static void RemoveSink(CZrModuleEventSink* sink);
};

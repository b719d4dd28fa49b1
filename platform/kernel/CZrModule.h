#pragma once

#include "platform/drawing/OdRxObject.h"

#include <cstdint>

class CZrDatabase;

// The kernel's module class, with the events that tell listeners about
// modules coming and going and databases joining or leaving documents.
class CZrModule : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(CZrModule);

public:
    enum ModuleEvent : int
    {
        kModuleLoaded = 1,      // right after an attempt to load a module
        kModuleUnloading = 2,   // right before a module is unloaded
        kModuleActivated = 3,   // after event 1, or a database attached to a document
        kModuleDeactivated = 4, // a database detached from a document
    };

    // What an event carries besides the module: a database and a value.
    class CZrEventData
    {
    public:
        CZrEventData(CZrDatabase* database, int32_t value) : m_database(database), m_value(value) {}
        CZrDatabase* GetDatabase() const { return m_database; }
        int32_t GetValue() const { return m_value; }

    private:
        CZrDatabase* m_database;
        int32_t m_value;
    };

    void addRef() override {}
    void release() override {}
};

#pragma once

#include "platform/drawing/OdDbDwgFiler.h"
#include "sysvars/SysVarUndoDatabase.h"

#include <functional>
#include <string>
#include <vector>

// The active drawing's database as the variable objects see it: logs its
// write check and hands out an in-memory undo filer (or none, while undo is
// "off"). Installed as the process's locator for the fixture's lifetime.
class FakeSysVarUndoDatabase : public SysVarUndoDatabase
{
public:
    explicit FakeSysVarUndoDatabase(std::vector<std::string>& log, std::function<std::string()> probe = {})
        : m_log(log), m_probe(std::move(probe)), m_locator(&locate)
    {
        s_active = this;
    }
    ~FakeSysVarUndoDatabase() override { s_active = nullptr; }

    void assertWriteEnabled(bool autoUndo, bool recordModified) override
    {
        m_log.push_back(std::string("write-check ") + (autoUndo ? "1" : "0") + (recordModified ? "1" : "0") +
                        (m_probe ? " " + m_probe() : ""));
    }
    OdDbDwgFiler* undoFiler() override { return recording ? filer.get() : nullptr; }
    const void* undoClassTag() const override { return &s_classTag; }

    static const void* classTag() { return &s_classTag; }
    // Whether the locator answers this database (false: no active drawing).
    static void setActive(FakeSysVarUndoDatabase* database) { s_active = database; }

    bool recording = true;
    OdDbMemoryFilerPtr filer = OdDbMemoryFiler::createObject();

private:
    static SysVarUndoDatabase* locate() { return s_active; }

    std::vector<std::string>& m_log;
    std::function<std::string()> m_probe;
    ScopedSysVarUndoDatabaseLocator m_locator;
    static inline FakeSysVarUndoDatabase* s_active = nullptr;
    static inline const char s_classTag = 0;
};

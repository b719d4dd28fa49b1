#pragma once

#include "platform/drawing/OdDbDatabaseReactor.h"

// Whether the records a drawing writes belong to a header variable's change
// (DBMOD counts those apart from object changes): the platform's header
// values are watched between its will-change and changed notices, and the
// program's own variables open a Scope around their records.
class HeaderChangeWatch final : public OdDbDatabaseReactor
{
public:
    // Lives inside its database.
    void addRef() override {}
    void release() override {}

    void headerSysVarWillChange(const OdDbDatabase*, const OdString&) override { ++m_depth; }
    void headerSysVarChanged(const OdDbDatabase*, const OdString&) override
    {
        if (m_depth > 0)
            --m_depth;
    }

    bool IsChanging() const { return m_depth > 0; }

    class Scope
    {
    public:
        explicit Scope(HeaderChangeWatch& watch) : m_watch(watch) { ++m_watch.m_depth; }
        ~Scope() { --m_watch.m_depth; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        HeaderChangeWatch& m_watch;
    };

private:
    int m_depth = 0;
};

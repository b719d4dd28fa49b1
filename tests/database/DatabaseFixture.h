/*
 * Provides the common ground for database tests: a temporary folder, fake services, a host and the
 * drawings made through it, and two reactors that write system variable events into a shared log.
 * A fixture that overrides SetUp must call DatabaseFixture::SetUp first, since that gives the
 * services their folder, and then gets its databases from NewDatabase.
 */
#pragma once

#include "database/CZrDatabaseImpl.h"
#include "tests/database/FakeDatabaseServices.h"
#include "tests/support/ProgramDrawings.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

// One log for every reactor, in the order they are told.
using EventLog = std::vector<std::string>;

class LoggingDatabaseReactor : public CZrDatabaseReactor
{
public:
    // The log is kept by reference and must outlive the reactor. The tag tells several reactors
    // apart in one log.
    explicit LoggingDatabaseReactor(EventLog& log, std::string tag = "db") : m_log(log), m_tag(std::move(tag)) {}
    void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back(m_tag + " will " + name.toQString().toStdString());
    }
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back(m_tag + " changed " + name.toQString().toStdString());
    }
    // CMDECHO has callbacks of its own. They put the name before the verb ("db CMDECHO will"), so
    // the log tells them from the general ones ("db will CMDECHO").
    void headerSysVar_CMDECHO_WillChange(const OdDbDatabase*) override { m_log.push_back(m_tag + " CMDECHO will"); }
    void headerSysVar_CMDECHO_Changed(const OdDbDatabase*) override { m_log.push_back(m_tag + " CMDECHO changed"); }

private:
    EventLog& m_log;
    std::string m_tag;
};

class LoggingEditorReactor : public OdEditorReactor
{
public:
    explicit LoggingEditorReactor(EventLog& log) : m_log(log) {}
    void sysVarWillChange(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back("editor will " + name.toQString().toStdString());
    }
    void sysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back("editor changed " + name.toQString().toStdString());
    }

private:
    EventLog& m_log;
};

class DatabaseFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_services.temporaryFolder = m_dir.path(); }

    CZrDatabaseImpl* NewDatabase() { return m_drawings.NewDatabase(); }

    // The order of these members matters: each one builds on those above it, and they are
    // destroyed in reverse, so the drawings go before the host and the services they use.
    QTemporaryDir m_dir;
    FakeDatabaseServices m_services;
    ScopedDatabaseServices m_scope{&m_services};
    OdStaticRxObject<ProgramDrawingHost> m_host;
    ProgramDrawings m_drawings{m_host};
    const OdEditorImplPtr& m_editor = m_drawings.editor();
};

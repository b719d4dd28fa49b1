#pragma once

#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "tests/database/FakeDatabaseServices.h"

#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

// Host services that make every drawing a CZrDatabaseImpl with the program's
// undo controller, with a budget a test may shrink to force spilling.
class TestHostServices : public OdDbHostAppServices
{
public:
    OdDbUndoControllerPtr newUndoController() override { return CZrUndoControllerImpl::createObject(undoBudget); }
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }

    std::uint32_t undoBudget = CZrUndoRecordStore::kDefaultBudget;
};

// One log for every reactor, in the order they are told.
using EventLog = std::vector<std::string>;

class LoggingDatabaseReactor : public CZrDatabaseReactor
{
public:
    explicit LoggingDatabaseReactor(EventLog& log, std::string tag = "db") : m_log(log), m_tag(std::move(tag)) {}
    void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back(m_tag + " will " + name.toQString().toStdString());
    }
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back(m_tag + " changed " + name.toQString().toStdString());
    }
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
    void SetUp() override
    {
        if (!CZrDatabaseImpl::desc())
            CZrDatabaseImpl::rxInit();
        m_editor = odedCreateEditor();
        odedRegisterEditor(m_editor.get());
        m_services.temporaryFolder = m_dir.path();
    }

    void TearDown() override
    {
        m_databases.clear();
        odedRegisterEditor(nullptr);
    }

    CZrDatabaseImpl* NewDatabase()
    {
        OdDbDatabasePtr db = m_host.createDatabase(true);
        m_databases.push_back(db);
        return static_cast<CZrDatabaseImpl*>(db.get());
    }

    QTemporaryDir m_dir;
    FakeDatabaseServices m_services;
    ScopedDatabaseServices m_scope{&m_services};
    OdStaticRxObject<TestHostServices> m_host;
    OdEditorImplPtr m_editor;
    std::vector<OdDbDatabasePtr> m_databases;
};

#pragma once

#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DatabaseServices.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "sysvars/dictionary/SystemVariableAccessors.h"
#include "sysvars/dictionary/SystemVariableDictionary.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

// Answers the database layer's questions as for a drawing with no document.
class QuietDatabaseServices : public DatabaseServices
{
public:
    void WriteToCommandWindow(const CZrString&) override {}
    void WriteLineToCommandWindow(const CZrString&) override {}
    int MessageBox(const CZrString&, const CZrString&, int) override { return 1; }
    const OdRxObject* ActiveDocumentDatabase() override { return nullptr; }
    CZrString ActiveCommandName() override { return {}; }
    CZrString ProgramName() override { return CZrString(u"Orvel"); }
    QString TemporaryFolder() override { return folder; }
    bool HasDocument(const OdRxObject*) override { return false; }
    short CommandActiveOf(const OdRxObject*) override { return 0; }
    CZrString CommandNamesOf(const OdRxObject*) override { return {}; }
    CZrString LastCommandOf(const OdRxObject*) override { return {}; }
    void DialogClosed(const OdRxObject*) override {}

    QString folder;
};

// Makes every drawing the program's database object with its undo controller.
class DictionaryTestHost : public OdDbHostAppServices
{
public:
    OdDbUndoControllerPtr newUndoController() override { return CZrUndoControllerImpl::createObject(); }
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }
};

using EventLog = std::vector<std::string>;

inline std::string utf8(const OdString& text)
{
    return text.toQString().toStdString();
}

class LoggingDatabaseReactor : public CZrDatabaseReactor
{
public:
    explicit LoggingDatabaseReactor(EventLog& log) : m_log(log) {}
    void headerSysVarWillChange(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back("db will " + utf8(name));
    }
    void headerSysVarChanged(const OdDbDatabase*, const OdString& name) override
    {
        m_log.push_back("db changed " + utf8(name));
    }

private:
    EventLog& m_log;
};

class LoggingEditorReactor : public OdEditorReactor
{
public:
    explicit LoggingEditorReactor(EventLog& log) : m_log(log) {}
    void sysVarWillChange(const OdDbDatabase* db, const OdString& name) override
    {
        m_log.push_back(std::string(db ? "editor will " : "editor (no db) will ") + utf8(name));
    }
    void sysVarChanged(const OdDbDatabase* db, const OdString& name) override
    {
        m_log.push_back(std::string(db ? "editor changed " : "editor (no db) changed ") + utf8(name));
    }

private:
    EventLog& m_log;
};

// A fresh platform dictionary with the platform's own entries, the program's
// variables registered over it, one host-services object holding the
// application values and drawings made as the program's database objects.
class DictionaryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!CZrDatabaseImpl::desc())
            CZrDatabaseImpl::rxInit();
        m_editor = odedCreateEditor();
        odedRegisterEditor(m_editor.get());
        m_services.folder = m_dir.path();
        m_dictionary = odrxCreateSysVarDictionary();
        oddbInstallPlatformSysVars(m_dictionary.get());
        registerSystemVariables();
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

    OdSysVarInfoPtr Entry(const OdString& name) const { return OdSysVarInfo::cast(m_dictionary->getAt(name).get()); }

    QTemporaryDir m_dir;
    QuietDatabaseServices m_services;
    ScopedDatabaseServices m_servicesScope{&m_services};
    OdStaticRxObject<CZrHostAppServicesImpl> m_hostVariables;
    ScopedDictionaryHostServices m_hostScope{&m_hostVariables};
    OdStaticRxObject<DictionaryTestHost> m_host;
    OdEditorImplPtr m_editor;
    OdRxDictionaryPtr m_dictionary;
    std::vector<OdDbDatabasePtr> m_databases;
};

// What a call ends with: "" when it returns, "invalid NAME" for a refused
// value, "wrong class" for an object of another class, else "error CODE".
inline std::string Outcome(const std::function<void()>& call)
{
    try {
        call();
    } catch (const OdError_InvalidSysvarValue& error) {
        return "invalid " + utf8(error.name());
    } catch (const OdError_NotThatKindOfClass&) {
        return "wrong class";
    } catch (const OdError& error) {
        return "error " + std::to_string(error.code());
    }
    return {};
}

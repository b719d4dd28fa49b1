/*
 * Common ground for the dictionary tests: a fixture that builds a new system variable dictionary
 * for each test, two reactors that write broadcasts to an event log, and a helper that turns the
 * end of a call into text. A test makes drawings through the fixture, reads or writes variables by
 * name, and compares values, log lines or outcomes. The fixture's members depend on each other, so
 * their order of declaration is part of the design.
 */
#pragma once

#include "database/CZrDatabaseImpl.h"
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
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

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
        // A null database marks a broadcast for a value held by the application: writing EXPERT
        // logs "editor (no db) will EXPERT", while CMDECHO, held by a drawing, logs "editor will
        // CMDECHO".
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
        m_services.folder = m_dir.path();
        m_dictionary = odrxCreateSysVarDictionary();
        // The platform's entries must be in place before the program registers its own, because
        // taken-over names keep the platform's accessors and call through them.
        oddbInstallPlatformSysVars(m_dictionary.get());
        registerSystemVariables();
    }

    CZrDatabaseImpl* NewDatabase() { return m_drawings.NewDatabase(); }

    OdSysVarInfoPtr Entry(const OdString& name) const { return OdSysVarInfo::cast(m_dictionary->getAt(name).get()); }

    QTemporaryDir m_dir;
    QuietDatabaseServices m_services;
    // Each scope object follows the object it points to, so on destruction the scope ends before
    // its target goes.
    ScopedDatabaseServices m_servicesScope{&m_services};
    OdStaticRxObject<CZrHostAppServicesImpl> m_hostVariables;
    ScopedDictionaryHostServices m_hostScope{&m_hostVariables};
    OdStaticRxObject<ProgramDrawingHost> m_host;
    OdRxDictionaryPtr m_dictionary;
    // Last: the drawings close before the dictionary goes.
    ProgramDrawings m_drawings{m_host};
    // Bound to the editor owned by m_drawings, so it has to be declared after it.
    const OdEditorImplPtr& m_editor = m_drawings.editor();
};

// What a call ends with: "" when it returns, "invalid NAME" for a refused
// value, "wrong class" for an object of another class, else "error CODE".
inline std::string Outcome(const std::function<void()>& call)
{
    // Handlers are tried from top to bottom, so the general OdError stands last and leaves the two
    // named cases their own text. Exceptions of other types pass through to the test.
    try {
        call();
    } catch (const OdError_InvalidSysvarValue& error) {
        // The name comes from the error, not from the key used for the write: a refused SELECTBOX
        // gives "invalid PICKBOX".
        return "invalid " + utf8(error.name());
    } catch (const OdError_NotThatKindOfClass&) {
        return "wrong class";
    } catch (const OdError& error) {
        return "error " + std::to_string(error.code());
    }
    return {};
}

#pragma once

#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DwgHeaderKey.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <cstdint>
#include <vector>

// Host services that make every drawing the program's database object with
// the program's undo controller; a test may shrink the budget to force
// spilling.
class ProgramDrawingHost : public OdDbHostAppServices
{
public:
    OdDbUndoControllerPtr newUndoController() override { return CZrUndoControllerImpl::createObject(undoBudget); }
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }
    OdDbKey* getDbKey() override { return DwgHeaderKey(); }

    std::uint32_t undoBudget = CZrUndoRecordStore::kDefaultBudget;
};

// What the program's database objects need from the platform while a test
// or bench runs: their class registered and an editor registered for as long
// as this lives. The drawings made through it are released before the
// editor goes.
class ProgramDrawings
{
public:
    explicit ProgramDrawings(OdDbHostAppServices& host) : m_host(host)
    {
        if (!CZrDatabaseImpl::desc())
            CZrDatabaseImpl::rxInit();
        m_editor = odedCreateEditor();
        odedRegisterEditor(m_editor.get());
    }
    ~ProgramDrawings()
    {
        m_databases.clear();
        odedRegisterEditor(nullptr);
    }
    ProgramDrawings(const ProgramDrawings&) = delete;
    ProgramDrawings& operator=(const ProgramDrawings&) = delete;

    // A new default drawing, kept open until released or this goes.
    CZrDatabaseImpl* NewDatabase()
    {
        OdDbDatabasePtr db = m_host.createDatabase(true);
        m_databases.push_back(db);
        return static_cast<CZrDatabaseImpl*>(db.get());
    }
    // Closes every drawing made so far.
    void ReleaseDatabases() { m_databases.clear(); }

    const OdEditorImplPtr& editor() const { return m_editor; }

private:
    OdDbHostAppServices& m_host;
    OdEditorImplPtr m_editor;
    std::vector<OdDbDatabasePtr> m_databases;
};

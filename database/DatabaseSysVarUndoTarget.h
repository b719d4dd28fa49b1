#pragma once

#include "sysvars/SysVarUndoDatabase.h"

class OdDbDatabase;

// Lets the application-level variables write their undo records into a
// drawing database: the record goes into the database's open undo step and
// its replay reaches the host services through the database.
class DatabaseSysVarUndoTarget final : public SysVarUndoDatabase
{
public:
    explicit DatabaseSysVarUndoTarget(OdDbDatabase& database) : m_database(database) {}
    void assertWriteEnabled(bool autoUndo, bool recordModified) override;
    OdDbDwgFiler* undoFiler() override;
    const void* undoClassTag() const override;
    void noteStateRecord() override;

private:
    OdDbDatabase& m_database;
};

// The locator the program installs (SetSysVarUndoDatabaseLocator): the
// undo target of the active document's drawing, or null.
SysVarUndoDatabase* ActiveDocumentSysVarUndoDatabase();

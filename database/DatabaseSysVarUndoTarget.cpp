#include "database/DatabaseSysVarUndoTarget.h"

#include "database/CZrDatabaseImpl.h"
#include "database/DatabaseServices.h"

void DatabaseSysVarUndoTarget::assertWriteEnabled(bool autoUndo, bool)
{
    // An application variable's record rides in the drawing's undo step, but
    // the drawing itself has not changed: DBMOD and the modified mark stay.
    m_database.assertWriteEnabled(autoUndo, false);
}

OdDbDwgFiler* DatabaseSysVarUndoTarget::undoFiler()
{
    return m_database.undoFiler();
}

const void* DatabaseSysVarUndoTarget::undoClassTag() const
{
    return OdDbDatabase::desc();
}

void DatabaseSysVarUndoTarget::noteStateRecord()
{
    m_database.noteStateRecord();
}

SysVarUndoDatabase* ActiveDocumentSysVarUndoDatabase()
{
    const OdRxObject* active = GetDatabaseServices().ActiveDocumentDatabase();
    auto* database = dynamic_cast<CZrDatabaseImpl*>(const_cast<OdRxObject*>(active));
    return database ? database->GetSysVarUndoTarget() : nullptr;
}

#include "database/DatabaseSysVarUndoTarget.h"

#include "database/CZrDatabaseImpl.h"
#include "database/DatabaseServices.h"

void DatabaseSysVarUndoTarget::assertWriteEnabled(bool autoUndo, bool recordModified)
{
    m_database.assertWriteEnabled(autoUndo, recordModified);
}

OdDbDwgFiler* DatabaseSysVarUndoTarget::undoFiler()
{
    return m_database.undoFiler();
}

const void* DatabaseSysVarUndoTarget::undoClassTag() const
{
    return OdDbDatabase::desc();
}

SysVarUndoDatabase* ActiveDocumentSysVarUndoDatabase()
{
    const OdRxObject* active = GetDatabaseServices().ActiveDocumentDatabase();
    auto* database = dynamic_cast<CZrDatabaseImpl*>(const_cast<OdRxObject*>(active));
    return database ? database->GetSysVarUndoTarget() : nullptr;
}

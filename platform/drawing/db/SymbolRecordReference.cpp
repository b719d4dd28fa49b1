/*
 * Translates between a symbol table record's id and its name, one way by opening the record, the
 * other by a lookup in a table the caller picks.
 */
#include "platform/drawing/db/SymbolRecordReference.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

OdString symbolRecordName(OdDbObjectId id, const OdString& whenNone)
{
    OdSmartPtr<OdDbSymbolTableRecord> record = OdDbSymbolTableRecord::cast(id.openObject(OdDb::kForRead, true));
    return record.isNull() ? whenNone : record->getName();
}

OdDbObjectId dxfReadSymbolRecordId(OdDbDxfFiler* filer, OdDbObjectId (OdDbDatabase::*table)() const)
{
    const OdString name = filer->rdString();
    OdDbDatabase* db = filer->database();
    // The table's getter is called only once a database is known.
    return db ? db->getSymbolTableRecordId((db->*table)(), name) : OdDbObjectId();
}

#include "platform/drawing/db/OdDbObjectExchange.h"

#include "platform/drawing/OdDbDwgFiler.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbObject.h"

OdResult oddbExchangeObject(OdDbObject* resident, OdDbObject* replacement)
{
    OdDbDatabase* db = resident ? resident->database() : nullptr;
    if (db == nullptr || replacement == nullptr || !replacement->isNewObject())
        return eInvalidInput;
    // The database swaps objects under an id only while it replays a record,
    // which also writes the record that undoes the swap; the request is one
    // such record, handed straight to it.
    const OdDbObjectId id = resident->objectId();
    OdSmartPtr<OdDbUndoFiler> request = OdDbUndoFiler::createObject(db);
    request->beginRecord();
    request->wrInt16(static_cast<std::int16_t>(kObjectExchangeRequest));
    request->wrSoftPointerId(id);
    request->wrAddress(replacement);
    request->endRecord();
    request->rewindRecords();
    if (!request->nextRecord())
        return eInvalidInput;
    db->applyPartialUndo(request.get(), replacement->isA());
    return replacement->objectId() == id ? eOk : eInvalidInput;
}

/*
 * Opens undo steps for changes made by automation clients and decides which objects may be deleted
 * or renamed. A change opens its step before the object is opened for write, so the write belongs
 * to that step. Both decisions protect layout blocks and a shared list of standard records;
 * deletion also asks the database whether the object is still in use.
 */
#include "platform/dbautomation/OdOxEdits.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

void OxBeginChange(OdDbDatabase* database)
{
    // While the drawing has undo recording switched off no step is started, and the change itself
    // still goes ahead.
    if (database && !database->isUndoRecordingDisabled())
        database->startUndoRecord();
}

OdDbObjectPtr OxOpenForChange(const OdDbObjectId& id)
{
    OxBeginChange(id.database());
    return id.safeOpenObject(OdDb::kForWrite);
}

namespace {

bool IsStandardRecord(OdDbDatabase* database, const OdDbObjectId& id)
{
    for (const OdDbObjectId& standard :
         {database->getLayerZeroId(), database->getLinetypeByLayerId(), database->getLinetypeByBlockId(),
          database->getLinetypeContinuousId(), database->getTextStyleStandardId(), database->getDimStyleStandardId(),
          database->getRegAppAcadId(), database->getModelSpaceId(), database->getPaperSpaceId(),
          database->activeViewportId()})
        if (id == standard)
            return true;
    return false;
}

} // namespace

bool OxMayDelete(OdDbDatabase* database, const OdDbObject* object)
{
    const OdDbObjectId id = object->objectId();
    // Entities are let go without the tests below, which concern tables, records and dictionaries.
    if (OdDbEntity::cast(object).get())
        return true;
    if (OdDbSymbolTable::cast(object).get() || OdDbLayout::cast(object).get() ||
        id == database->getNamedObjectsDictionaryId())
        return false;
    if (auto block = OdDbBlockTableRecord::cast(object); !block.isNull() && block->isLayout())
        return false;
    if (IsStandardRecord(database, id))
        return false;
    // The drawing's own dictionaries (groups, layouts, styles ...) hang in the
    // named-objects dictionary under the platform's prefix.
    if (object->ownerId() == database->getNamedObjectsDictionaryId()) {
        // The name is looked up by id in the parent dictionary, because the object itself need not
        // know the key it is filed under.
        OdDbDictionaryPtr names = OdDbDictionary::cast(database->getNamedObjectsDictionaryId().openObject());
        if (!names.isNull() && names->nameAt(id).toQString().startsWith(QLatin1String("ACAD_"), Qt::CaseInsensitive))
            return false;
    }
    std::vector<OdDbObjectId> ids{id};
    // purge takes out of the list the ids that are still referred to and erases nothing itself. If
    // the id is still there afterwards, the object may go.
    database->purge(ids);
    return !ids.empty();
}

bool OxMayRename(OdDbDatabase* database, const OdDbObject* object)
{
    if (auto block = OdDbBlockTableRecord::cast(object); !block.isNull() && block->isLayout())
        return false;
    return !IsStandardRecord(database, object->objectId());
}

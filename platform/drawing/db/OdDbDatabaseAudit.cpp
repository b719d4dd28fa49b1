/*
 * Walks the entities of the drawing's block records and checks that the layer and linetype each
 * one names still lead to live records of the right kind. A bad reference is printed to the audit
 * info and, when fixing is on, pointed at layer zero or the ByLayer linetype. Totals are handed
 * over once, after the walk, so the caller's object gets them only if nothing throws on the way.
 */
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbAuditInfo.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QString>

namespace {

// Whether an id names a live record of the given kind.
template <class Record>
bool NamesLive(const OdDbObjectId& id)
{
    // Tested before opening, so a null or erased id never reaches openObject. The cast below also
    // rejects a live object of another kind, such as a linetype record named as a layer.
    if (id.isNull() || id.isErased())
        return false;
    OdDbObjectPtr object = id.openObject();
    return !object.isNull() && Record::cast(object.get()).get() != nullptr;
}

OdString HandleText(const OdDbObject* object)
{
    return OdString(QStringLiteral("AcDbEntity(%1)").arg(object->objectId().getHandle().ascii().toQString()));
}

} // namespace

void OdDbDatabase::auditDatabase(OdDbAuditInfo* auditInfo)
{
    if (!auditInfo)
        throw OdError(eInvalidInput);
    int found = 0;
    int fixed = 0;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(getBlockTableId().openObject());
    if (blocks.isNull())
        throw OdError(eNotApplicable);
    for (OdDbObjectIteratorPtr block = blocks->newIterator(); !block->done(); block->step()) {
        OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block->objectId().openObject());
        if (record.isNull())
            continue;
        for (const OdDbObjectId& id : record->entityIds()) {
            if (id.isErased())
                continue;
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
            if (entity.isNull())
                continue;
            const bool badLayer = !NamesLive<OdDbLayerTableRecord>(entity->layerId());
            // A null linetype id passes as good, while a null layer id counts as an error.
            const bool badLinetype =
                !entity->linetypeId().isNull() && !NamesLive<OdDbLinetypeTableRecord>(entity->linetypeId());
            if (!badLayer && !badLinetype)
                continue;
            const bool fix = auditInfo->fixErrors();
            if (badLayer) {
                // Counts references, not entities: one entity with both a bad layer and a bad
                // linetype adds 2.
                ++found;
                auditInfo->printError(HandleText(entity.get()), OdString(u"Layer"), OdString(u"Invalid"),
                                      fix ? OdString(u"Set to 0") : OdString(u"Not fixed"));
            }
            if (badLinetype) {
                ++found;
                auditInfo->printError(HandleText(entity.get()), OdString(u"Linetype"), OdString(u"Invalid"),
                                      fix ? OdString(u"Set to ByLayer") : OdString(u"Not fixed"));
            }
            if (fix) {
                // Entities without a bad reference have been skipped by now, so only those about
                // to change are upgraded for writing.
                entity->upgradeOpen();
                // Only a setter that returns eOk counts, so the fixed total may be lower than the
                // found total.
                if (badLayer && entity->setLayer(getLayerZeroId()) == eOk)
                    ++fixed;
                if (badLinetype && entity->setLinetype(getLinetypeByLayerId()) == eOk)
                    ++fixed;
            }
        }
    }
    auditInfo->errorsFound(found);
    auditInfo->errorsFixed(fixed);
    auditInfo->printInfo(OdString(QStringLiteral("Total errors found %1 fixed %2").arg(found).arg(fixed)));
}

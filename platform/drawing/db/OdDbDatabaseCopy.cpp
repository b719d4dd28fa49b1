// Copying entities and what they name into another drawing (wblock), and
// the current UCS.

#include "platform/drawing/OdDbRecordingDwgFiler.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/DxfItemFiler.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbKey.h"
#include "platform/drawing/db/OdDbModelSpaceInsert.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <set>

namespace {
// Copies objects between two drawings by their field images, so that
// references by name land on the target's records of those names.
class DrawingCopier
{
public:
    // The target is held by plain pointer and is not owned, so it must outlive the copier.
    explicit DrawingCopier(OdDbDatabase* target) : m_target(target) {}

    // Copies one entity, with its sub-entities, into a block of the target and returns the new id,
    // or a null id when no copy could be made. targetBlockId must name a block record, as the
    // result of opening it is used directly.
    OdDbObjectId copyEntity(OdDbEntity* entity, OdDbObjectId targetBlockId)
    {
        OdDbEntityPtr copy = copyFields(entity);
        if (copy.isNull())
            return OdDbObjectId();
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(targetBlockId.openObject(OdDb::kForWrite));
        // Appended before the sub-entities are handled, because their copies are added under this
        // new id.
        const OdDbObjectId copyId = block->appendOdDbEntity(copy);
        // An insert's attributes and a polyline's vertices are objects of their
        // own; the copy gets copies of them, or their values would be lost.
        for (OdDbObjectId subId : entity->subentityIds()) {
            OdDbEntityPtr sub = OdDbEntity::cast(subId.openObject());
            // Goes through copyFields too, so a layer or text style that only the sub-entity names
            // also reaches the target.
            OdDbEntityPtr subCopy = sub.isNull() ? OdDbEntityPtr() : copyFields(sub);
            if (subCopy.isNull())
                continue;
            m_target->addOdDbObject(subCopy, copyId);
            copy->appendSubentity(subCopy);
        }
        return copyId;
    }

    // A symbol-table record the copy must carry (what the header key names
    // for a wblock clone), unless the target has one of its name.
    void copyReferenced(OdDbObjectId id) { copyRecord(id); }

private:
    // A new, unresident entity with the fields of `entity`, after the records
    // it names.
    OdDbEntityPtr copyFields(OdDbEntity* entity)
    {
        copyNamedRecords(entity);
        OdDbEntityPtr copy = OdDbEntity::cast(entity->createOfSameKind());
        if (copy.isNull())
            return copy;
        // The entity is written out as a list of group items and read back by a filer bound to the
        // target, which is how its names come to mean the target's records.
        DxfItemFiler filer(m_target, withoutIdentity(entity->fieldImage()));
        filer.setFilerType(1);
        copy->dxfIn(&filer);
        return copy;
    }

    // The handle, owner and reactor groups belong to the source drawing.
    static DxfItemList withoutIdentity(const DxfItemList& items)
    {
        // Filtering stops at the first 100 item; after that the same codes are the object's own
        // data and are kept. For example 5, 102 "{X", 40, 102 "}", 330, 8, 100, 330 becomes 8,
        // 100, 330: the 40 goes because it lies inside the braces, and the last 330 stays because
        // it follows the 100.
        DxfItemList kept;
        bool common = true;
        int skipGroup = 0;
        for (const DxfItem& item : items) {
            if (item.code == 100)
                common = false;
            if (common) {
                // An opening brace starts a group and any other 102 text ends it. The closing 102
                // is still dropped, by its own code in the test below.
                if (item.code == 102)
                    skipGroup = item.text.getLength() > 0 && item.text.getAt(0) == u'{' ? 1 : 0;
                if (item.code == 5 || item.code == 105 || item.code == 330 || item.code == 360 || item.code == 102 ||
                    skipGroup)
                    continue;
            }
            kept.push_back(item);
        }
        return kept;
    }

    // Records the entity names, copied before it so its names resolve.
    void copyNamedRecords(OdDbEntity* entity)
    {
        std::vector<OdDbObjectId> refs;
        entity->collectReferences(refs);
        for (OdDbObjectId id : refs)
            copyRecord(id);
    }

    // Brings one source record into the target unless its name is taken there. It recurses twice:
    // into the records this one names and, for a block, into its entities through copyEntity.
    void copyRecord(OdDbObjectId id)
    {
        // Marked before any recursion, so records that name each other cannot loop, and a layer
        // shared by 100 entities is handled once.
        if (!m_copied.insert(id).second)
            return;
        OdSmartPtr<OdDbSymbolTableRecord> record = OdDbSymbolTableRecord::cast(id.openObject());
        if (record.isNull())
            return;
        // What the record itself names first (a layer's linetype).
        std::vector<OdDbObjectId> refs;
        record->collectReferences(refs);
        for (OdDbObjectId ref : refs)
            copyRecord(ref);

        // The record's kind picks the target table. A kind not listed here is not copied, though
        // the records it names have been handled already.
        OdDbObjectId tableId;
        if (record->isKindOf(OdDbLayerTableRecord::desc()))
            tableId = m_target->getLayerTableId();
        else if (record->isKindOf(OdDbLinetypeTableRecord::desc()))
            tableId = m_target->getLinetypeTableId();
        else if (record->isKindOf(OdDbTextStyleTableRecord::desc()))
            tableId = m_target->getTextStyleTableId();
        else if (record->isKindOf(OdDbBlockTableRecord::desc()))
            tableId = m_target->getBlockTableId();
        else if (record->isKindOf(OdDbRegAppTableRecord::desc()))
            tableId = m_target->getRegAppTableId();
        else
            return;
        // For a block this also means that its entities are not brought over: inserts copied from
        // the source will show the target's block of that name.
        if (!m_target->getSymbolTableRecordId(tableId, record->getName()).isNull())
            return; // the target has one of that name: it is used as it is

        OdDbSymbolTablePtr table = OdDbSymbolTable::cast(tableId.openObject(OdDb::kForWrite));
        // Created from the record's runtime class, so the copy is a layer, linetype or other
        // record to match, not a bare symbol-table record.
        OdSmartPtr<OdDbSymbolTableRecord> copy = OdDbSymbolTableRecord::cast(record->isA()->create());
        DxfItemFiler filer(m_target, withoutIdentity(record->fieldImage()));
        filer.setFilerType(1);
        copy->dxfIn(&filer);
        // Added to the table before a block is filled, since its entities need the id of a
        // resident block to go into.
        const OdDbObjectId copyId = table->add(copy);

        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(record);
        if (!block.isNull()) {
            OdDbBlockTableRecordPtr target = OdDbBlockTableRecord::cast(copyId.openObject(OdDb::kForWrite));
            // Origin, flags and path are set directly on the block copy, apart from the field
            // image read above.
            target->setOrigin(block->origin());
            target->setBlockFlags(block->blockFlags());
            target->setPathName(block->pathName());
            for (OdDbObjectId entId : block->entityIds()) {
                OdDbEntityPtr ent = OdDbEntity::cast(entId.openObject());
                if (!ent.isNull())
                    copyEntity(ent, copyId);
            }
        }
    }

    OdDbDatabase* m_target;
    // Ids of source records already visited, whether or not a copy was made. It lasts as long as
    // the copier, so one copier should serve a whole operation.
    std::set<OdDbObjectId> m_copied;
};
} // namespace

// Builds a new drawing from the given entities, which all land in its model space. Ids that do not
// open as entities are passed over.
OdDbDatabasePtr OdDbDatabase::wblock(const std::vector<OdDbObjectId>& ids, const OdGePoint3d& basePoint)
{
    if (!m_services)
        throw OdError(eNotApplicable);
    OdDbDatabasePtr target = m_services->createDatabase(true, getMEASUREMENT() == 1 ? OdDb::kMetric : OdDb::kEnglish);
    DrawingCopier copier(target);
    if (OdDbKey* key = m_services->getDbKey()) {
        // The header is written to a recording filer only to learn which ids it refers to; those
        // records are then copied even if no chosen entity names them.
        OdDbRecordingDwgFilerPtr scan = OdDbRecordingDwgFiler::createObject(OdDbDwgFiler::kWblockCloneFiler, this);
        key->dwgOutHeader(this, scan.get());
        for (const auto& reference : scan->references())
            copier.copyReferenced(reference.first);
    }
    for (OdDbObjectId id : ids) {
        // This may throw after some entities have been copied, but the part-filled target is local
        // and never reaches the caller.
        if (id.database() != this)
            throw OdError(eInvalidInput);
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (!entity.isNull())
            copier.copyEntity(entity, target->getModelSpaceId());
    }
    // The copies keep their coordinates; basePoint is only recorded as the new drawing's insertion
    // base.
    target->setINSBASE(basePoint);
    return target;
}

// Copies the source's model space into a block of the target and moves each copy by the transform.
// The ids returned follow source order and leave out sub-entities and anything that could not be
// copied.
std::vector<OdDbObjectId> oddbInsertModelSpace(OdDbDatabase* source, OdDbDatabase* target, OdDbObjectId targetBlockId,
                                               const OdGeMatrix3d& transform)
{
    if (!source || !target || source == target)
        throw OdError(eInvalidInput);
    // One copier serves the whole loop, so records shared between entities are visited once.
    DrawingCopier copier(target);
    std::vector<OdDbObjectId> added;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(source->getModelSpaceId().openObject());
    if (space.isNull())
        return added;
    for (OdDbObjectId id : space->entityIds()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull())
            continue;
        const OdDbObjectId copyId = copier.copyEntity(entity, targetBlockId);
        if (copyId.isNull())
            continue;
        // The transform is applied to the copy in the target, so the source entity stays where it
        // was.
        OdDbEntityPtr copy = OdDbEntity::cast(copyId.openObject(OdDb::kForWrite));
        if (!copy.isNull())
            copy->transformBy(transform);
        added.push_back(copyId);
    }
    return added;
}

// Makes a UCS record current by copying its origin and axes into the header variables. A null id
// restores the world axes and clears the name.
OdResult OdDbDatabase::setCurrentUCS(OdDbObjectId ucsId)
{
    if (ucsId.isNull()) {
        setUCSNAME(OdDbObjectId());
        setUCSORG(OdGePoint3d(0, 0, 0));
        setUCSXDIR(OdGePoint3d(1, 0, 0));
        setUCSYDIR(OdGePoint3d(0, 1, 0));
        return eOk;
    }
    OdDbUCSTableRecordPtr ucs = OdDbUCSTableRecord::cast(ucsId.openObject());
    // Checked before any variable is set, so a refused id leaves the current UCS as it was.
    if (ucs.isNull() || ucsId.database() != this)
        return eInvalidInput;
    setUCSNAME(ucsId);
    setUCSORG(ucs->origin());
    const OdGeVector3d x = ucs->xAxis(), y = ucs->yAxis();
    // The header setters take points, so each axis vector is passed over component by component.
    setUCSXDIR(OdGePoint3d(x.x, x.y, x.z));
    setUCSYDIR(OdGePoint3d(y.x, y.y, y.z));
    return eOk;
}

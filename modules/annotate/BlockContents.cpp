/*
 * Finds, creates, refills and inspects block definitions. A definition is prepared by name or as
 * an anonymous block, and the id that comes back is then the target for copying entities in.
 * Copying leaves the source entities in place and works on clones. The containment test follows
 * block references from one definition to the next, so a caller can find out beforehand whether an
 * insertion would make a block contain itself.
 */
#include "modules/annotate/BlockContents.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <QString>

#include <set>

OdDbObjectId FindBlock(const OdDbDatabase& database, const OdString& name)
{
    return database.getSymbolTableRecordId(database.getBlockTableId(), name);
}

OdDbObjectId BlockForDefinition(OdDbDatabase& database, const OdString& name, const OdGePoint3d& origin)
{
    OdDbObjectId blockId = FindBlock(database, name);
    if (blockId.isNull()) {
        OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database.getBlockTableId().openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
        block->setName(name);
        block->setOrigin(origin);
        return blocks->add(block.get());
    }
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    // The loop runs over its own list of ids, so erasing entities cannot disturb the iteration.
    // The block keeps its id, and references to it stay attached to the redefined block.
    for (OdDbObjectId id : std::vector<OdDbObjectId>(block->entityIds().begin(), block->entityIds().end())) {
        OdDbObjectPtr entity = id.openObject(OdDb::kForWrite);
        if (!entity.isNull())
            entity->erase();
    }
    block->setOrigin(origin);
    // The definition no longer holds the attribute definitions it had.
    block->setBlockFlags(static_cast<std::int16_t>(block->blockFlags() & ~2));
    return blockId;
}

OdDbObjectId NewAnonymousBlock(OdDbDatabase& database, const char16_t* prefix)
{
    OdDbBlockTablePtr blocks = OdDbBlockTable::cast(database.getBlockTableId().openObject(OdDb::kForWrite));
    OdString name;
    // The empty name forces the first pass. With *D1 and *D2 taken, the loop tries both and stops
    // at *D3.
    for (int n = 1; name.isEmpty() || blocks->has(name); ++n)
        name = OdString(QString::fromUtf16(prefix) + QString::number(n));
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
    block->setName(name);
    block->setBlockFlags(1);
    return blocks->add(block.get());
}

std::vector<OdDbObjectId> CopyEntitiesIntoBlock(OdDbDatabase& database, const std::vector<OdDbObjectId>& ids,
                                                OdDbObjectId blockId)
{
    std::vector<OdDbObjectId> copies;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
    if (block.isNull())
        throw OdError(eInvalidInput);
    for (OdDbObjectId id : ids) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        // Ids that don't open as entities, and entities that can't be cloned, are skipped, so the
        // result can be shorter than `ids` and its indexes need not match.
        if (entity.isNull())
            continue;
        OdDbEntityPtr copy = OdDbEntity::cast(entity->clone());
        if (copy.isNull())
            continue;
        // The copy is appended before its parts because their database entry needs the id this
        // call returns.
        const OdDbObjectId copyId = block->appendOdDbEntity(copy.get());
        // An insert's attributes and a polyline's vertices are objects of
        // their own: the copy needs copies of them.
        for (OdDbObjectId subId : entity->subentityIds()) {
            OdDbEntityPtr sub = OdDbEntity::cast(subId.openObject());
            OdDbEntityPtr subCopy = sub.isNull() ? OdDbEntityPtr() : OdDbEntity::cast(sub->clone());
            if (subCopy.isNull())
                continue;
            database.addOdDbObject(subCopy.get(), copyId);
            copy->appendSubentity(subCopy.get());
        }
        copies.push_back(copyId);
    }
    return copies;
}

namespace {

bool Inserts(OdDbObjectId outer, OdDbObjectId blockId, std::set<OdDbObjectId>& seen)
{
    // Equality is tested first, so a block counts as inserting itself. If A inserts B and B
    // inserts C, asking about A and C goes through A and B and succeeds on reaching C.
    if (outer == blockId)
        return true;
    // A block seen before is not searched again: had it led to `blockId`, the search would already
    // have ended. This also stops endless recursion when definitions refer to each other in a
    // circle.
    if (!seen.insert(outer).second)
        return false;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(outer.openObject());
    if (block.isNull())
        return false;
    for (OdDbObjectId id : block->entityIds()) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::cast(id.openObject());
        if (!reference.isNull() && Inserts(reference->blockTableRecord(), blockId, seen))
            return true;
    }
    return false;
}

} // namespace

bool BlockInsertsBlock(OdDbObjectId outer, OdDbObjectId blockId)
{
    std::set<OdDbObjectId> seen;
    return Inserts(outer, blockId, seen);
}

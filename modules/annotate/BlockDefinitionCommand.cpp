/*
 * Turns entities picked in the drawing into a block. The command asks for a name, a base point,
 * the fate of the originals and a selection, then copies the entities into the block record and
 * last of all erases or replaces the originals. The questions and checks come before the block
 * record is touched, so a refusal or an empty answer ends the command with no block made. The id
 * of a block already bearing the name decides whether redefining is asked about and which selected
 * references are left out.
 */
#include "modules/annotate/BlockDefinitionCommand.h"

#include "modules/annotate/AnnotationPrompts.h"
#include "modules/annotate/BlockContents.h"
#include "modules/annotate/BlockReferenceMaker.h"
#include "modules/common/CountedText.h"
#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbAttributeDefinition.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/kernel/CZrUtils.h"

#include <QCoreApplication>

namespace {

// The order must match the keyword list "Retain Convert Delete" of the point prompt, because the
// keyword's index is cast straight to this type: Convert is index 1.
enum class SourceFate
{
    Retain,
    Convert,
    Delete
};

// The entities of the selection the block can take: those of the space the
// user works in, and no reference that would make the block insert itself.
std::vector<OdDbObjectId> Usable(OdDbDatabase& database, const std::vector<OdDbObjectId>& selected,
                                 OdDbObjectId blockId)
{
    std::vector<OdDbObjectId> kept;
    const OdDbObjectId space = database.getActiveLayoutBTRId();
    for (OdDbObjectId id : selected) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject());
        if (entity.isNull() || entity->ownerId() != space)
            continue;
        // For a new name `blockId` is null and no reference can lead back to the block yet, so the
        // check runs only when a block is redefined.
        if (auto* reference = dynamic_cast<OdDbBlockReference*>(entity.get());
            reference && !blockId.isNull() && BlockInsertsBlock(reference->blockTableRecord(), blockId))
            continue;
        kept.push_back(id);
    }
    return kept;
}

} // namespace

void DefineBlockCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    OdDbDatabase& database = session.database();

    const OdString name = io.getString(AnnotateTr("Enter block name: "));
    if (name.isEmpty())
        return;
    // Names that begin with an asterisk belong to anonymous and layout blocks in drawing files, so
    // they are refused even where the validity check would let them pass.
    if (!CZrUtils::IsValidBlockName(name.toQString()) || name.toQString().startsWith(QLatin1Char('*'))) {
        session.message(AnnotateTr("Invalid block name."));
        return;
    }
    const OdDbObjectId existing = FindBlock(database, name);
    if (!existing.isNull()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(existing.openObject());
        if (!block.isNull() && (block->isLayout() || block->isFromExternalReference())) {
            session.message(AnnotateTr("A layout or an external reference cannot be redefined."));
            return;
        }
        // The answer is the index of the keyword and 1 is the default, so a bare Enter means No.
        const int answer =
            io.getKeyword(OdString(QCoreApplication::translate(
                                       "AnnotationCommands", "Block \"%1\" already exists. Redefine it? [Yes/No] <N>: ")
                                       .arg(name.toQString())),
                          OdString(u"Yes No"), 1);
        if (answer != 0)
            return;
    }

    SourceFate fate = SourceFate::Delete;
    OdGePoint3d base;
    // A keyword arrives as an exception and only sets the fate, after which the point is asked
    // again. The last keyword given counts; with none, the originals are deleted.
    for (;;) {
        try {
            base = io.getPoint(AnnotateTr("Specify insertion base point or [Retain/Convert/Delete]: "), 0, nullptr,
                               OdString(u"Retain Convert Delete"));
            break;
        } catch (const OdEdKeyword& keyword) {
            fate = static_cast<SourceFate>(keyword.keywordIndex());
        }
    }
    const std::vector<OdDbObjectId> selected = Usable(database, SelectEntities(io), existing);
    if (selected.empty()) {
        session.message(AnnotateTr("Nothing selected; no block made."));
        return;
    }

    const OdDbObjectId blockId = BlockForDefinition(database, name, base);
    const std::vector<OdDbObjectId> copies = CopyEntitiesIntoBlock(database, selected, blockId);
    bool attributes = false;
    for (OdDbObjectId id : copies)
        attributes = attributes || !OdDbAttributeDefinition::cast(id.openObject()).isNull();
    if (attributes) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject(OdDb::kForWrite));
        // Bit 2 marks a block that holds attribute definitions; adding it with an or keeps the
        // other flags.
        block->setBlockFlags(static_cast<std::int16_t>(block->blockFlags() | 2));
    }

    // The originals may go only now, because the copies were made from them.
    if (fate != SourceFate::Retain)
        for (OdDbObjectId id : selected)
            if (OdDbObjectPtr entity = id.openObject(OdDb::kForWrite); !entity.isNull())
                entity->erase();
    // The reference gets the base point as its position, with unit scale and no rotation, so the
    // block's entities appear where the originals stood.
    if (fate == SourceFate::Convert) {
        BlockPlacement placement;
        placement.position = base;
        InsertBlockReference(session, blockId, placement, /*askAttributes=*/false);
    }
    session.message(OdString(CountedText("AnnotationCommands", "Block %1 defined with %n entity.",
                                         "Block %1 defined with %n entities.", int(copies.size()))
                                 .arg(name.toQString())));
}

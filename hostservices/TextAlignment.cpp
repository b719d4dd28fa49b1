#include "hostservices/CZrHostAppServicesImpl.h"

#include "platform/drawing/db/OdDbAttribute.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

namespace {
// Texts placed by their alignment point get their position from it; a text
// at the default alignment has nothing to recompute and stays untouched, and
// so does one whose file gave its position: the writer measured its glyphs
// by its own fonts, and the point is kept as it came.
void realign(OdDbObjectId id)
{
    OdDbTextPtr text = OdDbText::cast(id.openObject());
    if (text.isNull() || text->isDefaultAlignment() || text->positionWasFiled())
        return;
    text = OdDbText::cast(id.openObject(OdDb::kForWrite));
    text->adjustAlignment();
}
} // namespace

void CZrHostAppServicesImpl::AdjustTextAlignment(OdDbDatabase* db)
{
    if (!db)
        return;
    OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->getBlockTableId().openObject());
    if (blocks.isNull())
        return;
    for (OdDbObjectId blockId : blocks->recordIds()) {
        OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject());
        // Anonymous blocks (dimensions, hatches) keep their texts as made.
        if (block.isNull() || block->isAnonymous())
            continue;
        // A large drawing is mostly runs of one kind that holds no text: its
        // class, once known to be neither a text nor a reference, is passed over.
        const OdRxClass* noText = nullptr;
        for (OdDbObjectId id : block->entityIds()) {
            OdDbObjectPtr entity = id.openObject();
            if (entity.isNull() || entity->isA() == noText)
                continue;
            if (OdDbBlockReferencePtr ref = OdDbBlockReference::cast(entity); !ref.isNull()) {
                for (OdDbObjectId attribute : ref->attributeIds())
                    realign(attribute);
            } else if (OdDbText::cast(entity).isNull()) {
                noText = entity->isA();
            } else {
                realign(id);
            }
        }
    }
}

/*
 * Erases the entities the user selects and reports how many went.
 */
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "platform/drawing/db/OdDbEntity.h"

void EraseCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    int erased = 0;
    for (const OdDbObjectId& id : SelectForEditing(session)) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        // An entity that does not open, or that refuses to be erased, is passed over and left out
        // of the count.
        if (!entity.isNull() && entity->erase() == eOk)
            ++erased;
    }
    session.message(EditText("%n entity erased.", "%n entities erased.", erased));
}

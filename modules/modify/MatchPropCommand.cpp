// MATCHPROP: the source entity's layer, colour, linetype, linetype scale and
// lineweight given to every destination entity.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "modules/modify/EntityPick.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbEntity.h"

void MatchPropCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    OdDbUserIO& io = session.io();
    const OdGePoint3d at = io.getPoint(OdString(EditText("Select source entity: ")));
    OdDbEntityPtr source = OdDbEntity::cast(PickEntityAt(session, at).openObject().get());
    if (source.isNull()) {
        session.message(EditText("No entity there."));
        return;
    }
    session.message(EditText("Current active settings: Color Layer Ltype Ltscale Lineweight"));
    OdDbSelectionSetPtr chosen = io.select(OdString(EditText("Select destination entity(s): ")));
    int matched = 0;
    if (!chosen.isNull())
        for (const OdDbObjectId& id : chosen->objectIdArray()) {
            if (id == source->objectId())
                continue;
            if (OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get()); !entity.isNull()) {
                entity->setPropertiesFrom(source.get());
                ++matched;
            }
        }
    session.message(EditText("%n entities matched.", matched));
}

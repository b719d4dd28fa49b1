// EXPLODE: block references into their entities (placed by the reference's
// transform), polylines into lines and arcs, dimensions and multiline text
// into their parts; each part takes the original's place in its space.
#include "modules/common/DraftingSession.h"
#include "modules/modify/EditSelection.h"
#include "modules/modify/EditSteps.h"
#include "modules/modify/EditText.h"
#include "modules/modify/EditingCommandBodies.h"
#include "platform/drawing/db/OdDbBlockReference.h"
#include "platform/drawing/db/OdDbEntity.h"

void ExplodeCommand(OdEdCommandContext* context)
{
    DraftingSession session(context);
    int exploded = 0;
    for (const OdDbObjectId& id : SelectForEditing(session)) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
        if (entity.isNull())
            continue;
        // A block reference's parts go straight into its space, so that the
        // references among them keep their attributes.
        if (auto* reference = OdDbBlockReference::cast(entity).get()) {
            if (reference->explodeToOwnerSpace() != eOk) {
                session.message(CannotBe(entity.get(), EditText("exploded")));
                continue;
            }
            entity->erase();
            ++exploded;
            continue;
        }
        OdArray<OdRxObjectPtr> parts;
        if (entity->explode(parts) != eOk || parts.isEmpty()) {
            session.message(CannotBe(entity.get(), EditText("exploded")));
            continue;
        }
        for (const OdRxObjectPtr& part : parts)
            if (OdDbEntityPtr piece = OdDbEntity::cast(part.get()); !piece.isNull())
                AddBeside(entity.get(), piece.get());
        entity->erase();
        ++exploded;
    }
    session.message(EditText("%n entity exploded.", "%n entities exploded.", exploded));
}

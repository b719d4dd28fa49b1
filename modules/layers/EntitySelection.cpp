/*
 * Turns a selection of entities into object ids, and those into the ids of the layers they lie on.
 * Commands chain the two calls, so an empty selection becomes an empty layer list and is no error.
 */
#include "modules/layers/EntitySelection.h"

#include "modules/common/DraftingSession.h"
#include "platform/drawing/OdDbSelectionSet.h"
#include "platform/drawing/OdEdUserIO.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <algorithm>

std::vector<OdDbObjectId> SelectEntities(const DraftingSession& session, const QString& prompt)
{
    OdDbSelectionSetPtr chosen = session.io().pickfirst();
    // An earlier selection is used up: it is cleared once taken, and the user is not asked again.
    if (chosen.isNull() || chosen->numEntities() == 0)
        chosen = session.io().select(OdString(prompt));
    else
        session.io().setPickfirst(nullptr);
    return chosen.isNull() ? std::vector<OdDbObjectId>() : chosen->objectIdArray();
}

std::vector<OdDbObjectId> LayersOf(const std::vector<OdDbObjectId>& entities)
{
    std::vector<OdDbObjectId> layers;
    for (OdDbObjectId id : entities) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        // An id that does not open as an entity is left out.
        if (entity.isNull())
            continue;
        if (std::find(layers.begin(), layers.end(), entity->layerId()) == layers.end())
            layers.push_back(entity->layerId());
    }
    return layers;
}

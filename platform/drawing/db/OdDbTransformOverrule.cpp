/*
 * Supplies the default explode, which hands the entity to its own subExplode and answers a null
 * entity with eInvalidInput.
 */
#include "platform/drawing/db/OdDbTransformOverrule.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/db/OdDbEntity.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTransformOverrule, OdRxOverrule)

OdResult OdDbTransformOverrule::explode(const OdDbEntity* entity, OdArray<OdRxObjectPtr>& entitySet)
{
    return entity ? entity->subExplode(entitySet) : eInvalidInput;
}

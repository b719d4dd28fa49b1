/*
 * Takes the pick point from the manager's hit-test info, or a default-constructed point without a
 * manager.
 */
#include "platform/commandsbase/CZrCursor.h"

#include "platform/render/CZrInputPointManagerImpl.h"

OdGePoint3d CZrCursor::GetFinalPoint(const CZrInputPointManagerImpl* manager)
{
    return manager ? manager->GetHitTestInfo().GetFinalPoint() : OdGePoint3d();
}

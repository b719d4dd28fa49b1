#include "platform/render/CZrInputContext.h"

#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrView.h"

void CZrInputContext::SelectEntities(CZrInputPointManagerImpl* manager, CZrView* view, const OdGePoint3d& point, int,
                                     bool, bool, bool)
{
  if (!manager)
    return;
  const double pixel = view ? view->PixelSize() : 1.0;
  manager->SetPickedEntities(manager->EntitiesInPickBox(point, manager->GetAperture() * pixel));
}

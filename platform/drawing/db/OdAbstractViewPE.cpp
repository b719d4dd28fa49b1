/*
 * Measures what a viewport shows and turns a box into a view centre and height. zoomExtents asks
 * viewExtents for the box when the caller gives none; that in turn joins the boxes of the entities
 * in one space. An invalid box means nothing was found, and passes through to a false result
 * before the viewport is touched.
 */
#include "platform/drawing/db/OdAbstractViewPE.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/OdDbXline.h"

#include <algorithm>

namespace {

OdGeExtents3d ExtentsOfSpace(OdDbObjectId spaceId, bool skipViewports)
{
    OdGeExtents3d all;
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject());
    if (space.isNull())
        return all;
    for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        if (entity.isNull() || OdDbRay::cast(entity.get()).get() || OdDbXline::cast(entity.get()).get())
            continue;
        if (skipViewports && OdDbViewport::cast(entity.get()).get())
            continue;
        OdGeExtents3d extents;
        // An entity that cannot be measured is passed over and does not spoil the box of the
        // others.
        if (entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
            all.addPoint(extents.minPoint());
            all.addPoint(extents.maxPoint());
        }
    }
    return all;
}

} // namespace

OdGeExtents3d OdAbstractViewPE::viewExtents(const OdDbViewport* viewport)
{
    if (!viewport || !viewport->database())
        return {};
    if (viewport->number() == 1)
        return ExtentsOfSpace(viewport->ownerId(), true);
    return ExtentsOfSpace(viewport->database()->getModelSpaceId(), false);
}

bool OdAbstractViewPE::zoomExtents(OdDbViewport* viewport, const OdGeExtents3d* extents, double factor)
{
    if (!viewport)
        return false;
    const OdGeExtents3d box = extents ? *extents : viewExtents(viewport);
    if (!box.isValidExtents() || factor <= 0)
        return false;
    const OdGePoint3d low = box.minPoint(), high = box.maxPoint();
    const double width = high.x - low.x, height = high.y - low.y;
    // The view height that shows the whole width too, at the viewport's own proportions.
    const double aspect = viewport->height() > 0 ? viewport->width() / viewport->height() : 1.0;
    // A box 200 wide and 50 high in a viewport of aspect 2 needs max(50, 200 / 2) = 100; a factor
    // of 1.1 makes it 110.
    double viewHeight = std::max(height, aspect > 0 ? width / aspect : width) * factor;
    // A box that is a single point has no size to fit, so it gets a view one unit high.
    if (viewHeight <= 0)
        viewHeight = 1.0;
    viewport->setViewCenter(OdGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2));
    viewport->setViewHeight(viewHeight);
    return true;
}

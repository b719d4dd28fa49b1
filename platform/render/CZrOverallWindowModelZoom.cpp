/*
 * Zooms by rewriting the view centre and view height stored in the sheet's viewport record, not
 * the window's own centre and scale, then has the picture drawn anew.
 */
#include "platform/render/CZrOverallWindow.h"

#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/SheetModelViewport.h"
#include "platform/render/LayoutExtents.h"

#include <algorithm>
#include <cmath>

bool CZrOverallWindow::ZoomModelViewportExtents()
{
    OdDbDatabase* database = m_database ? m_database() : nullptr;
    const OdDbObjectId id = database ? SheetModelViewportId(database) : OdDbObjectId();
    if (id.isNull())
        return false;
    const OdGeExtents3d model = BlockExtents(database->getModelSpaceId());
    try {
        OdDbViewportPtr viewport = OdDbViewport::cast(id.openObject(OdDb::kForWrite));
        // Written as a negated test so that a NaN size is refused too; the width divides below.
        if (viewport.isNull() || !(viewport->height() > 0) || !(viewport->width() > 0))
            return false;
        // An empty model keeps the viewport's view: there is nothing to show.
        if (model.isValidExtents()) {
            const OdGePoint3d low = model.minPoint();
            const OdGePoint3d high = model.maxPoint();
            // A model 400 wide and 100 high in a 200 by 100 viewport needs height max(100, 400 *
            // 0.5) = 200, or about 222 with the margin; 1e-9 keeps a single point's height above
            // zero.
            const double aspect = viewport->height() / viewport->width();
            // The same margin as a fitted window keeps the outermost lines
            // off the viewport's frame.
            const double height = std::max({high.y - low.y, (high.x - low.x) * aspect, 1e-9}) / 0.9;
            viewport->setViewCenter(OdGePoint2d((low.x + high.x) / 2, (low.y + high.y) / 2));
            viewport->setViewHeight(height);
        }
    } catch (const OdError&) {
        return false;
    }
    // Also reached for an empty model, which counts as success.
    Regenerate();
    return true;
}

/*
 * Tells which viewport of a sheet a widget position falls in, and which one the view is working
 * through. Both questions first find the view's drawing and its shown sheet, and answer 0 when
 * there is none. The hit test then turns the position into paper coordinates and compares it with
 * each floating viewport's frame, while the active number comes from the drawing's own record of
 * the viewport in use.
 */
#include "platform/render/ViewportHitTest.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/SheetModelViewport.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/CZrView.h"
#include "platform/render/LayoutExtents.h"

#include <cmath>

namespace {

OdDbDatabase* ViewedDrawing(const CZrView& view)
{
    CZrDocument* document = view.GetDocument();
    return document ? dynamic_cast<OdDbDatabase*>(document->GetZrDatabase().get()) : nullptr;
}

// The sheet's block when the drawing's current layout is a sheet.
OdDbBlockTableRecordPtr ShownSheet(OdDbDatabase* database)
{
    if (!database)
        return OdDbBlockTableRecordPtr();
    const OdDbObjectId shown = ShownLayoutBlock(database);
    if (shown.isNull() || shown == database->getModelSpaceId())
        return OdDbBlockTableRecordPtr();
    return OdDbBlockTableRecord::cast(shown.openObject());
}

// The floating viewports a sheet shows, in the order they are drawn.
template <class Visit>
void ForEachFloatingViewport(const OdDbBlockTableRecordPtr& sheet, Visit visit)
{
    for (OdDbObjectIteratorPtr it = sheet->newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        // Number 1 is the paper itself, and a viewport without height has no area to hit.
        if (viewport.isNull() || viewport->number() == 1 || viewport->viewHeight() <= 0 || viewport->height() <= 0)
            continue;
        visit(it->objectId(), *viewport);
    }
}

} // namespace

std::int16_t ViewportNumberAt(const CZrView& view, const QPointF& position, double inset)
{
    OdDbBlockTableRecordPtr sheet = ShownSheet(ViewedDrawing(view));
    if (sheet.isNull())
        return 0;
    // The paper point under the position: the window's centre and scale (the
    // view's own mapping goes through the viewport worked in, if any).
    const CZrOverallWindow* window = view.GetWindow();
    // Without a window there is no scale to convert with, so the answer is the paper.
    if (!window)
        return 1;
    const OdGePoint3d centre = window->Center();
    const double scale = window->Scale();
    // Widget y grows downwards and paper y upwards, hence the minus below. With centre (100, 50),
    // scale 2 and an 800 by 600 window, position (500, 200) becomes paper point (150, 100).
    const double x = centre.x + (position.x() - window->width() / 2.0) / scale;
    const double y = centre.y - (position.y() - window->height() / 2.0) / scale;
    // Starts as the paper; a later match overwrites an earlier one, so the viewport drawn last
    // wins.
    std::int16_t found = 1;
    ForEachFloatingViewport(sheet, [&](const OdDbObjectId&, const OdDbViewport& viewport) {
        const OdGePoint3d middle = viewport.centerPoint();
        // The inset is in pixels and the frame in paper units: 4 pixels at scale 2 are 2 units. A
        // frame narrower than two margins can't be hit.
        const double margin = inset / scale;
        if (std::fabs(x - middle.x) <= viewport.width() / 2 - margin &&
            std::fabs(y - middle.y) <= viewport.height() / 2 - margin)
            found = viewport.number();
    });
    return found;
}

std::int16_t ActiveViewportNumber(const CZrView& view)
{
    OdDbDatabase* database = ViewedDrawing(view);
    if (ShownSheet(database).isNull())
        return 0;
    OdDbViewportPtr viewport = OdDbViewport::cast(SheetModelViewportId(database).openObject());
    // No floating viewport in use means the work is on the paper.
    return viewport.isNull() ? 1 : viewport->number();
}

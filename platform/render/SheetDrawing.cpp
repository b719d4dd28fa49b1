/*
 * Paints one layout's block through a QPainter, either fitted to a page or at a scale and position
 * the caller gives. Both ways find the block from the layout id, settle which drawing point lands
 * on which page point, and hand over to one routine that draws the sheet's own entities first and
 * then model space through its floating viewports. Drawing Y runs up and page Y down, so the
 * mappings subtract Y. DrawingPainter paints what it gathered on destruction, so the inner scopes
 * fix the painting order and must close before the clip is restored.
 */
#include "platform/render/SheetDrawing.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbViewport.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/render/DrawingPainter.h"

#include <QPainter>

#include <algorithm>

namespace {

// Model space as each floating viewport of a sheet shows it, clipped to the
// viewport's frame, as the sheet shows it on the screen: a plotted sheet
// holds what its viewports look at. The first viewport is the sheet itself.
void DrawViewportContents(QPainter& painter, const OdDbBlockTableRecord& sheet, const OdGePoint3d& low,
                          const QPointF& origin, double scale, const QColor& foreground)
{
    OdDbDatabase* database = sheet.database();
    // With low (10, 20), origin (100, 500) and scale 2, sheet point (15, 30) lands at (110, 480).
    const auto onPage = [&](double x, double y) {
        return QPointF(origin.x() + (x - low.x) * scale, origin.y() - (y - low.y) * scale);
    };
    for (OdDbObjectIteratorPtr it = sheet.newIterator(); !it->done(); it->step()) {
        OdDbViewportPtr viewport = OdDbViewport::cast(it->entity().get());
        // Both heights must be positive: zoom divides by the view height, and 1.0 / zoom below
        // divides by zoom.
        if (viewport.isNull() || viewport->number() == 1 || viewport->viewHeight() <= 0 || viewport->height() <= 0 ||
            viewport->width() <= 0)
            continue;
        const OdGePoint3d centre = viewport->centerPoint();
        // A viewport 200 high that views 1000 model units has zoom 0.2, so a model point 50 right
        // of the view centre lands 10 sheet units right of the frame's centre.
        const double zoom = viewport->height() / viewport->viewHeight(); // sheet units per model unit
        const OdGePoint2d viewCentre = viewport->viewCenter();
        // The lower left corner comes first and has the larger page Y, so the rectangle has a
        // negative height until normalized.
        const QRectF frame = QRectF(onPage(centre.x - viewport->width() / 2, centre.y - viewport->height() / 2),
                                    onPage(centre.x + viewport->width() / 2, centre.y + viewport->height() / 2))
                                 .normalized();
        painter.save();
        // Intersecting keeps a clip already set, such as the one from DrawSheetScaled, so a
        // viewport cannot paint outside it.
        painter.setClipRect(frame, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        {
            // The painter draws what it gathered when it goes: inside the frame.
            DrawingPainter model(
                painter, database,
                [&](const OdGePoint3d& p) {
                    return onPage(centre.x + (p.x - viewCentre.x) * zoom, centre.y + (p.y - viewCentre.y) * zoom);
                },
                scale * zoom, frame);
            // Cancels the zoom within scale * zoom: the product of the two is the sheet's own
            // scale.
            model.SetPaperLinetypeScale(1.0 / zoom);
            model.SetForeground(foreground);
            // Every entity, as the sheet's own are drawn: the frame's clip cuts them.
            OdDbBlockTableRecordPtr modelSpace = OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject());
            if (!modelSpace.isNull())
                for (OdDbObjectIteratorPtr entity = modelSpace->newIterator(); !entity->done(); entity->step())
                    model.DrawEntity(OdDbEntity::cast(entity->entity().get()).get(), OdGeMatrix3d::kIdentity, QColor());
        }
        // Drops this frame's clip; otherwise the next viewport would be cut to both frames.
        painter.restore();
    }
}

} // namespace

// Rays and xlines run on without end, so they are left out, as are entities that give no valid
// extents. With nothing left the result stays invalid, which callers must test before using its
// corners. The block must not be null.
OdGeExtents3d SheetExtents(const OdDbBlockTableRecord* block)
{
    OdGeExtents3d all;
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step()) {
        OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
        OdGeExtents3d extents;
        if (!entity.isNull() && !OdDbRay::cast(entity.get()).get() && !OdDbXline::cast(entity.get()).get() &&
            entity->getGeomExtents(extents) == eOk && extents.isValidExtents()) {
            all.addPoint(extents.minPoint());
            all.addPoint(extents.maxPoint());
        }
    }
    return all;
}

namespace {

// The sheet's entities, then what its viewports show, with drawing point
// `low` at `origin` and `scale` page units a drawing unit.
void DrawSheetEntities(QPainter& painter, const QRectF& page, const OdDbBlockTableRecord& block, const OdGePoint3d& low,
                       const QPointF& origin, double scale, const QColor& paper)
{
    const QColor foreground = paper.lightness() >= 128 ? Qt::black : Qt::white;
    {
        // The painter draws what it gathered when it goes, before the viewports.
        DrawingPainter drawing(
            painter, block.database(),
            [=](const OdGePoint3d& p) {
                return QPointF(origin.x() + (p.x - low.x) * scale, origin.y() - (p.y - low.y) * scale);
            },
            scale, page);
        drawing.SetForeground(foreground);
        for (OdDbObjectIteratorPtr it = block.newIterator(); !it->done(); it->step())
            drawing.DrawEntity(OdDbEntity::cast(it->entity().get()).get(), OdGeMatrix3d::kIdentity, QColor());
    }
    // Model space has been drawn in full by now; only other blocks look at it through viewports.
    if (block.objectId() != block.database()->getModelSpaceId())
        DrawViewportContents(painter, block, low, origin, scale, foreground);
}

OdDbBlockTableRecordPtr SheetBlock(const OdDbObjectId& layoutId)
{
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (layout.isNull())
        return OdDbBlockTableRecordPtr();
    return OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
}

} // namespace

void DrawSheet(QPainter& painter, const QRectF& page, const OdDbObjectId& layoutId, const QColor& paper)
{
    // Filled before the layout is looked up, so an id without a block still leaves blank paper.
    painter.fillRect(page, paper);
    OdDbBlockTableRecordPtr block = SheetBlock(layoutId);
    if (block.isNull())
        return;
    const OdGeExtents3d extents = SheetExtents(block.get());
    if (!extents.isValidExtents())
        return; // an empty sheet plots as an empty page
    // A sheet holding one horizontal line has no height; the floor avoids dividing by zero and
    // lets the width decide the scale.
    const double width = std::max(extents.maxPoint().x - extents.minPoint().x, 1e-9);
    const double height = std::max(extents.maxPoint().y - extents.minPoint().y, 1e-9);
    const QRectF inner =
        page.adjusted(page.width() * 0.05, page.height() * 0.05, -page.width() * 0.05, -page.height() * 0.05);
    // A 1000 by 800 page leaves 900 by 720 inside its margins; a 300 by 200 drawing could scale by
    // 3 or 3.6, and the smaller fits both ways. Its lower left corner then lands at (50, 700).
    const double scale = std::min(inner.width() / width, inner.height() / height);
    const QPointF origin(inner.center().x() - width * scale / 2, inner.center().y() + height * scale / 2);
    DrawSheetEntities(painter, page, *block, extents.minPoint(), origin, scale, paper);
}

void DrawSheetScaled(QPainter& painter, const QRectF& clip, const OdDbObjectId& layoutId, const OdGePoint2d& low,
                     const QPointF& origin, double scale, const QColor& paper)
{
    OdDbBlockTableRecordPtr block = SheetBlock(layoutId);
    // Written as a negation so that a NaN scale is turned away too.
    if (block.isNull() || !(scale > 0))
        return;
    painter.save();
    painter.setClipRect(clip, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    DrawSheetEntities(painter, clip, *block, OdGePoint3d(low.x, low.y, 0), origin, scale, paper);
    painter.restore();
}

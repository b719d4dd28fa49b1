#include "platform/render/SheetDrawing.h"

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLayout.h"
#include "platform/drawing/db/OdDbRay.h"
#include "platform/drawing/db/OdDbXline.h"
#include "platform/render/DrawingPainter.h"

#include <QPainter>

#include <algorithm>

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

void DrawSheet(QPainter& painter, const QRectF& page, const OdDbObjectId& layoutId, const QColor& paper)
{
    painter.fillRect(page, paper);
    OdDbLayoutPtr layout = OdDbLayout::cast(layoutId.openObject());
    if (layout.isNull())
        return;
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(layout->getBlockTableRecordId().openObject());
    if (block.isNull())
        return;
    const OdGeExtents3d extents = SheetExtents(block.get());
    if (!extents.isValidExtents())
        return; // an empty sheet plots as an empty page
    const double width = std::max(extents.maxPoint().x - extents.minPoint().x, 1e-9);
    const double height = std::max(extents.maxPoint().y - extents.minPoint().y, 1e-9);
    const QRectF inner =
        page.adjusted(page.width() * 0.05, page.height() * 0.05, -page.width() * 0.05, -page.height() * 0.05);
    const double scale = std::min(inner.width() / width, inner.height() / height);
    const OdGePoint3d low = extents.minPoint();
    const QPointF origin(inner.center().x() - width * scale / 2, inner.center().y() + height * scale / 2);
    DrawingPainter drawing(
        painter, block->database(),
        [=](const OdGePoint3d& p) {
            return QPointF(origin.x() + (p.x - low.x) * scale, origin.y() - (p.y - low.y) * scale);
        },
        scale, page);
    drawing.SetForeground(paper.lightness() >= 128 ? Qt::black : Qt::white);
    for (OdDbObjectIteratorPtr it = block->newIterator(); !it->done(); it->step())
        drawing.DrawEntity(OdDbEntity::cast(it->entity().get()).get(), OdGeMatrix3d::kIdentity, QColor());
}

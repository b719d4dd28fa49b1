/*
 * Moves copies of the dragged entities and passes them to one DrawingPainter, which gets an
 * identity transform because the copies already carry the move.
 */
#include "platform/render/DraggedEntitiesPainter.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/db/OdDbEntity.h"
#include "platform/kernel/CZrDraggingPreview.h"

#include <QPainter>

int DrawDraggedEntities(QPainter& painter, OdDbDatabase* database, const DrawingPainter::ToScreen& toScreen,
                        double pixelsPerUnit, const QRectF& visible, const std::vector<OdDbObjectId>& ids,
                        const OdGeMatrix3d& move, CZrDraggingPreview* preview)
{
    int drawn = 0;
    // The painter draws what it gathered when it goes.
    DrawingPainter drawing(painter, database, toScreen, pixelsPerUnit, visible);
    if (preview) {
        preview->BeginFrame();
        // An id without a copy is skipped; the count below comes from Drawables(), not from the
        // ids.
        for (const OdDbObjectId& id : ids)
            if (OdDbEntity* copy = preview->EntityOf(id))
                copy->transformBy(move);
        preview->EndFrame(move);
        for (const OdDbEntityPtr& copy : preview->Drawables())
            if (drawing.DrawEntity(copy.get(), OdGeMatrix3d(), QColor()))
                ++drawn;
        return drawn;
    }
    for (const OdDbObjectId& id : ids) {
        // Caught inside the loop, an OdError costs one entity and the rest are still drawn.
        try {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            OdDbEntityPtr copy = entity.isNull() ? OdDbEntityPtr() : OdDbEntity::cast(entity->clone().get());
            if (copy.isNull())
                continue;
            copy->transformBy(move);
            // The painter gathers screen points, not entities, so the copy may go before they are
            // painted. The invalid colour makes by-block entities take the foreground.
            if (drawing.DrawEntity(copy.get(), OdGeMatrix3d(), QColor()))
                ++drawn;
        } catch (const OdError&) {
            // an entity that cannot be opened is not drawn
        }
    }
    return drawn;
}

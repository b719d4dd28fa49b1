/*
 * Shows dragged entities at the cursor in two steps. Update asks the drag for the placements and
 * shapes at a new point and stores them; DrawTracker paints whatever was stored last, so a repaint
 * between cursor moves shows the same picture. The engine and the drag are held by reference, so
 * both have to outlive the tracker.
 */
#include "input/EntityDragPreview.h"

#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdEdEntityDrag.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrView.h"
#include "platform/render/DraggedEntitiesPainter.h"
#include "platform/render/DrawingPainter.h"

#include <QPainter>

EntityDragPreview::EntityDragPreview(CZrUserIOImpl& engine, const OdEdEntityDrag& drag)
    : CZrTracker(u"EntityDragPreview"), m_engine(engine), m_drag(drag),
      m_copies(CZrDraggingPreview::Create(drag.draggedIds(), false))
{}

void EntityDragPreview::Update(const OdGePoint3d& point)
{
    m_placements = m_drag.placementsAt(point);
    m_shapes = m_drag.shapesAt(point);
}

void EntityDragPreview::DrawTracker(QPainter* painter)
{
    CZrView* view = m_engine.GetActiveView();
    CZrDocument* document = m_engine.GetManagerDocument();
    OdDbDatabase* database = document ? OdDbDatabase::cast(document->GetZrDatabase().get()).get() : nullptr;
    if (!painter || !view || !database || (m_placements.empty() && m_shapes.empty()))
        return;
    // A pixel size of 0.5 gives a scale of 2 pixels per drawing unit; a size of zero or less falls
    // back to 1, which avoids the division by zero.
    const double pixelSize = view->PixelSize();
    const QRectF visible(0, 0, painter->device()->width(), painter->device()->height());
    const auto toScreen = [view](const OdGePoint3d& p) { return view->WorldToScreen(p); };
    m_drawn = 0;
    // The first copy from the kept copies; further ones (an array's) afresh.
    for (std::size_t i = 0; i < m_placements.size(); ++i)
        m_drawn += DrawDraggedEntities(*painter, database, toScreen, pixelSize > 0 ? 1.0 / pixelSize : 1.0, visible,
                                       m_drag.draggedIds(), m_placements[i], i == 0 ? m_copies.get() : nullptr);
    if (m_shapes.empty())
        return;
    // Shapes are drawn untransformed, with an identity matrix, because they were already made for
    // the cursor's point.
    DrawingPainter shapes(*painter, database, toScreen, pixelSize > 0 ? 1.0 / pixelSize : 1.0, visible);
    for (const OdDbEntityPtr& shape : m_shapes)
        if (!shape.isNull() && shapes.DrawEntity(shape.get(), OdGeMatrix3d(), QColor()))
            ++m_drawn;
}

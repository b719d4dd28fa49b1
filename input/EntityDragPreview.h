#pragma once

#include "platform/kernel/CZrDraggingPreview.h"
#include "platform/kernel/CZrTracker.h"

#include <memory>
#include <vector>

class CZrUserIOImpl;
class OdEdEntityDrag;

// Draws a command's dragged entities (see OdEdEntityDrag) where the cursor
// would put them, frame by frame: copies made once when the request starts
// are moved each frame, so a frame opens no entity. Shapes the command makes
// for the cursor's point are drawn as they come.
class EntityDragPreview : public CZrTracker
{
public:
    EntityDragPreview(CZrUserIOImpl& engine, const OdEdEntityDrag& drag);

    void Update(const OdGePoint3d& point) override;
    void DrawTracker(QPainter* painter) override;
    // How many entities the last frame drew.
    int LastDrawn() const { return m_drawn; }

private:
    CZrUserIOImpl& m_engine;
    const OdEdEntityDrag& m_drag;
    std::unique_ptr<CZrDraggingPreview> m_copies;
    std::vector<OdGeMatrix3d> m_placements;
    std::vector<OdDbEntityPtr> m_shapes;
    int m_drawn = 0;
};

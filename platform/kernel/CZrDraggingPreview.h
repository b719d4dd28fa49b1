#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/db/OdDbEntity.h"

#include <memory>
#include <unordered_map>
#include <vector>

// Copies of entities being dragged, made once when a drag starts and moved
// with the cursor frame by frame, so that no frame opens and copies the
// entities again. A frame starts with `BeginFrame` (the copies go back to
// where the entities are), the caller moves each copy it wants shown, and
// `EndFrame` records how far they were moved.
class CZrDraggingPreview
{
public:
    // Copies of the entities among `ids` that can be opened (others are left out).
    static std::unique_ptr<CZrDraggingPreview> Create(const std::vector<OdDbObjectId>& ids, bool highlight);

    void BeginFrame();
    // The copy of the entity `id`, null when the preview holds none.
    OdDbEntity* EntityOf(const OdDbObjectId& id) const;
    // The copies have been moved by `moved` this frame.
    void EndFrame(const OdGeMatrix3d& moved);
    // The copies to draw, in the order of the ids.
    const std::vector<OdDbEntityPtr>& Drawables() const { return m_copies; }
    bool IsHighlighted() const { return m_highlight; }

private:
    std::vector<OdDbEntityPtr> m_copies;
    std::unordered_map<OdDbObjectId, std::size_t> m_index;
    // Where the last frame left the copies, relative to the entities.
    OdGeMatrix3d m_moved;
    bool m_framed = false;
    bool m_highlight = false;
};

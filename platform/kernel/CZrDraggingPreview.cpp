/*
 * Clones the dragged entities once and keeps the clones beside an index from id to position. Each
 * frame undoes the previous frame's transform, lets the caller move the clones, then records the
 * new one.
 */
#include "platform/kernel/CZrDraggingPreview.h"

#include "platform/drawing/OdError.h"

std::unique_ptr<CZrDraggingPreview> CZrDraggingPreview::Create(const std::vector<OdDbObjectId>& ids, bool highlight)
{
    auto preview = std::unique_ptr<CZrDraggingPreview>(new CZrDraggingPreview());
    preview->m_highlight = highlight;
    preview->m_copies.reserve(ids.size());
    for (const OdDbObjectId& id : ids) {
        // A repeated id would otherwise be drawn twice, and only one of its copies could be found
        // by id.
        if (preview->m_index.count(id))
            continue;
        try {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            if (entity.isNull())
                continue;
            OdDbEntityPtr copy = OdDbEntity::cast(entity->clone().get());
            if (copy.isNull())
                continue;
            // The size before the push is the position the copy is about to take: 2 for the third
            // one.
            preview->m_index.emplace(id, preview->m_copies.size());
            preview->m_copies.push_back(copy);
        } catch (const OdError&) {
            // an entity that cannot be opened or copied is not shown
        }
    }
    return preview;
}

void CZrDraggingPreview::BeginFrame()
{
    if (!m_framed)
        return;
    // Back to where the entities are: the copies are moved afresh each frame.
    const OdGeMatrix3d back = m_moved.inverse();
    for (OdDbEntityPtr& copy : m_copies)
        copy->transformBy(back);
    // With the flag cleared, a second call before EndFrame cannot apply the inverse twice.
    m_moved = OdGeMatrix3d();
    m_framed = false;
}

OdDbEntity* CZrDraggingPreview::EntityOf(const OdDbObjectId& id) const
{
    const auto found = m_index.find(id);
    return found == m_index.end() ? nullptr : m_copies[found->second].get();
}

void CZrDraggingPreview::EndFrame(const OdGeMatrix3d& moved)
{
    m_moved = moved;
    m_framed = true;
}

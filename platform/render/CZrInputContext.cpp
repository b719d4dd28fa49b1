/*
 * Runs the pick of one input request and passes the result to the input-point manager as entity
 * paths. The selection set is made on the first pick, emptied and reused by later ones, and let go
 * in FinalRelease.
 */
#include "platform/render/CZrInputContext.h"

#include "platform/drawing/db/OdDbViewport.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/CZrView.h"

CZrInputContext::CZrInputContext(CZrDocument* document) : m_document(document) {}

// Defined here because the header only declares CZrSelectionSetImpl, and deleting the set needs
// the full type.
CZrInputContext::~CZrInputContext() = default;

void CZrInputContext::FinalRelease()
{
    if (m_released)
        return;
    m_released = true;
    m_osnapNodes.clear();
    m_osnapPoint.reset();
    m_pickSet.reset();
}

void CZrInputContext::SelectEntities(CZrInputPointManagerImpl* manager, CZrView* view, const OdGePoint3d& point)
{
    if (!manager)
        return;
    if (!m_pickSet) {
        m_pickSet.reset(CreateSelectionSetImpl(m_document, 0));
        m_pickSet->SetNestedEntSelect(true);
    }
    m_pickSet->Clear();
    // Converts the aperture from pixels to drawing units: 10 pixels at 0.5 units each reach 5
    // units. Without a view one pixel counts as one unit.
    const double pixel = view ? view->PixelSize() : 1.0;
    m_pickSet->SelectByPoint(point, manager->GetAperture() * pixel, view, nullptr, false);

    std::vector<OdDbFullSubentPath> paths;
    const auto pathOf = [](const std::vector<OdDbObjectId>& ids) {
        OdDbObjectIdArray array;
        for (const OdDbObjectId& id : ids)
            array.push_back(id);
        return OdDbFullSubentPath(array);
    };
    for (const OdDbObjectId& id : m_pickSet->objectIdArray()) {
        const CZrEntityData* data = m_pickSet->GetEntityData(id);
        paths.push_back(pathOf(data && !data->IsEmpty() ? data->path : std::vector<OdDbObjectId>{id}));
    }
    for (const auto& [viewportId, found] : m_pickSet->GetViewportNestedSets())
        for (const CZrEntityData& data : found) {
            std::vector<OdDbObjectId> ids = data.path;
            if (ids.empty())
                continue;
            // The viewport is put in front only if the path doesn't start with one already, so {A,
            // B} becomes {viewport, A, B}.
            if (OdDbViewport::cast(ids.front().openObject().get()).isNull())
                ids.insert(ids.begin(), viewportId);
            paths.push_back(pathOf(ids));
        }
    // Also called when nothing was found, with an empty list.
    manager->SetPickedEntities(std::move(paths));
}

/*
 * Answers object-tracking requests by passing them to a view, a hit test or a document's
 * input-point manager, and holds no state of its own.
 */
#include "platform/render/CZrObjectTrackingGateImpl.h"

#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrHitTestInfoImpl.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrView.h"

bool CZrObjectTrackingGateImpl::GetViewCoords(const CZrView* view, CZrViewCoords& coords) const
{
    if (!view)
        return false;
    const OdGeVector3d towardsViewer = view->GetDirection();
    const OdGeVector3d up = view->GetUpVector();
    // Up (0,1,0) crossed with a viewer direction of (0,0,1) gives (1,0,0), the right-handed X
    // axis.
    const OdGeVector3d right = up.crossProduct(towardsViewer);
    // An up vector parallel to the direction gives no X axis; `coords` is still untouched at this
    // point.
    if (towardsViewer.isZeroLength() || right.isZeroLength())
        return false;
    coords.origin = view->GetTarget();
    coords.zAxis = towardsViewer.normal();
    coords.xAxis = right.normal();
    // Y is derived again, so the axes stay perpendicular even if the view's up vector leans.
    coords.yAxis = coords.zAxis.crossProduct(coords.xAxis);
    return true;
}

bool CZrObjectTrackingGateImpl::IsOtrackSuppressed(const CZrHitTestInfoImpl& hitTest) const
{
    return hitTest.IsOtrackSuppressed();
}

void CZrObjectTrackingGateImpl::AddOtrackBasePoint(CZrHitTestInfoImpl& hitTest, const CZrOsnapPoint& point,
                                                   bool show) const
{
    if (CZrInputPointManagerImpl* manager = hitTest.GetZrInputPointManager())
        manager->AddOtrackBasePoint(point, show);
}

CZrHitTestInfoImpl* CZrObjectTrackingGateImpl::GetHitTestInfo(CZrDocument* document) const
{
    CZrInputPointManagerImpl* manager = document ? document->GetZrInputPointManager() : nullptr;
    // The result points to what the manager refers to, so the caller must not delete it.
    return manager ? &manager->GetHitTestInfoImpl() : nullptr;
}

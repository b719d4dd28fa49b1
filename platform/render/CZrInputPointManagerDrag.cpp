// The input point manager's drag support: temporary vectors and the drag band.
#include "platform/render/CZrInputPointManagerImpl.h"

#include "platform/drawing/OdResult.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/InputOverlay.h"

namespace {
void RepaintView(CZrView* view)
{
    // A null view, or one without a window, only skips the repaint; what the caller stored stays.
    if (view != nullptr)
        if (CZrOverallWindow* window = view->GetWindow())
            window->update();
}
} // namespace

void CZrInputPointManagerImpl::AddGrVecsVector(CZrView* view, int colour, const OdGePoint3d& from,
                                               const OdGePoint3d& to, bool highlight)
{
    m_grVecs.push_back({colour, from, to, highlight});
    qCInfo(lcInputOverlay, "temporary vector %d: colour %d (%g,%g,%g)-(%g,%g,%g)", int(m_grVecs.size()), colour, from.x,
           from.y, from.z, to.x, to.y, to.z);
    // The stored vector keeps no record of its view: the argument only picks the window to
    // repaint, null meaning the manager's own view.
    RepaintView(view ? view : &m_view);
}

int CZrInputPointManagerImpl::ClearGrVecsVectors()
{
    // Taken before the clear, as it is both the result and the test for a repaint.
    const int count = int(m_grVecs.size());
    m_grVecs.clear();
    if (count > 0)
        RepaintView(&m_view);
    return count;
}

int CZrInputPointManagerImpl::SetDragMode(int mode, const OdGePoint3d* first, const OdGePoint3d* second)
{
    switch (mode) {
    case -1:
        break;
    case 1:
    case 2:
        if (first == nullptr)
            return OdRoadResult::kError;
        // Slot 1 is left alone and `second` ignored: after mode 3, mode 1 still finds the earlier
        // second point there.
        m_dragPoints[0] = *first;
        break;
    case 3:
        // Both pointers are checked before either slot is written, so a failed call changes
        // neither points nor mode.
        if (first == nullptr || second == nullptr)
            return OdRoadResult::kError;
        m_dragPoints[0] = *first;
        m_dragPoints[1] = *second;
        break;
    default:
        return OdRoadResult::kError;
    }
    m_dragMode = mode;
    qCInfo(lcInputOverlay, "drag mode %d", mode);
    RepaintView(&m_view);
    return OdRoadResult::kNormal;
}

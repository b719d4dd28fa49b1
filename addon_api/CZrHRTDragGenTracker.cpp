#include "addon_api/CZrHRTDragGenTracker.h"

#include "platform/drawing/db/OdDbEntity.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/kernel/CZrHostAppServices.h"
#include "platform/kernel/CZrSelectionSet.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/DrawingPainter.h"
#include "platform/render/InputOverlay.h"

#include <QPainter>

namespace {

// DRAGMODE 0 shows no drag image; 1 and 2 show it.
bool DragImagesShown()
{
    CZrSystemServices* services = GetZrSystemServices();
    auto* host = services ? dynamic_cast<OdDbHostAppServices*>(services->GetHostAppServices()) : nullptr;
    return host == nullptr || host->getDRAGMODE() != 0;
}

} // namespace

CZrHRTDragGenTracker::CZrHRTDragGenTracker(const CZrSelectionSet& set, hrt_drag_callback callback,
                                           CZrInputPointManagerImpl* manager)
    : CZrTracker(u"CZrHRTDragGenTracker"), m_ids(set.GetIdArray()), m_callback(callback), m_manager(manager)
{}

void CZrHRTDragGenTracker::Update(const OdGePoint3d& point)
{
    if (m_callback == nullptr)
        return;
    // Cursor type 1: the add-on's drag owns the cursor, so geometry that was
    // being dragged into the view is no longer shown there.
    if (m_cursorFlag && m_manager != nullptr)
        m_manager->GetHitTestInfoImpl().ResetDragData();
    double where[3] = {point.x, point.y, point.z};
    const OdGeMatrix3d identity;
    double matrix[16];
    CZrAPI::GetMatrixHRT(matrix, identity[0]);
    m_lastResult = m_callback(where, matrix);
    m_point = OdGePoint3d(where[0], where[1], where[2]);
    double kept[16];
    CZrAPI::GetMatrix3D(kept, matrix);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m_transform(row, column) = kept[row * 4 + column];
    // The drag image follows at the next paint.
    if (m_manager != nullptr)
        if (CZrOverallWindow* window = m_manager->GetActiveView()->GetWindow())
            window->update();
}

void CZrHRTDragGenTracker::DrawDDTracker(QPainter* painter)
{
    if (painter == nullptr || m_manager == nullptr || m_ids.isEmpty())
        return;
    if (m_manager->OperationAborted() || !DragImagesShown())
        return;
    // This build shows each layout in one view, the layout's own: the image is
    // drawn there whether a sheet or model space is current.
    CZrView* view = m_manager->GetActiveView();
    OdDbDatabase* database = m_ids[0].database();
    if (view == nullptr || database == nullptr)
        return;
    const double pixelSize = view->PixelSize();
    const QRectF visible(0, 0, view->GetDeviceWidth(), view->GetDeviceHeight());
    int drawn = 0;
    {
        DrawingPainter drawing(
            *painter, database, [view](const OdGePoint3d& p) { return view->WorldToScreen(p); },
            pixelSize > 0 ? 1.0 / pixelSize : 1.0, visible);
        for (const OdDbObjectId& id : m_ids) {
            OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
            if (!entity.isNull() && drawing.DrawEntity(entity.get(), m_transform, Qt::white))
                ++drawn;
        }
    }
    qCInfo(lcInputOverlay, "drag image: %d entities", drawn);
}

#include "platform/render/CZrDisplayDeviceImpl.h"

#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/InputOverlay.h"

CZrView* CZrDisplayDeviceImpl::GetActiveZrView()
{
  return m_manager.GetActiveView();
}

void CZrDisplayDeviceImpl::Redraw()
{
  const int cleared = m_manager.ClearGrVecsVectors();
  qCInfo(lcInputOverlay, "redraw: %d temporary vectors cleared", cleared);
  if (CZrOverallWindow* window = GetActiveZrView()->GetWindow())
    window->update();
}

void CZrDisplayDeviceImpl::Regen(CZrView* view)
{
  if (view != nullptr && view != GetActiveZrView())
    return;
  const int cleared = m_manager.ClearGrVecsVectors();
  qCInfo(lcInputOverlay, "regen: %d temporary vectors cleared", cleared);
  if (CZrOverallWindow* window = GetActiveZrView()->GetWindow())
    window->Regenerate();
}

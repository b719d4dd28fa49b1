#include "platform/render/CZrDisplayDeviceImpl.h"

#include "platform/render/CZrInputPointManagerImpl.h"
#include "platform/render/CZrOverallWindow.h"
#include "platform/render/InputOverlay.h"
#include "platform/render/ViewBackground.h"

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

std::uint32_t CZrDisplayDeviceImpl::GetBackground(const OdDbDatabase* database)
{
    const QColor colour = ViewBackground(database);
    return static_cast<std::uint32_t>(colour.red()) | static_cast<std::uint32_t>(colour.green()) << 8 |
           static_cast<std::uint32_t>(colour.blue()) << 16;
}

void CZrDisplayDeviceImpl::Update()
{
    CZrView* view = GetActiveZrView();
    if (CZrOverallWindow* window = view ? view->GetWindow() : nullptr)
        window->update();
}

void CZrDisplayDeviceImpl::InitializeLayout(const OdDbObjectId& layout)
{
    m_layout = layout;
    const bool first = !m_shownAny;
    m_shownAny = true;
    CZrView* view = GetActiveZrView();
    CZrOverallWindow* window = view ? view->GetWindow() : nullptr;
    if (window == nullptr)
        return; // a window made later starts fresh on its own
    if (first)
        window->StartOver();
    else
        window->Regenerate();
}

void CZrDisplayDeviceImpl::DestroyLayout()
{
    m_layout = OdDbObjectId();
    ShrinkMemory();
}

void CZrDisplayDeviceImpl::ShrinkMemory()
{
    CZrView* view = GetActiveZrView();
    if (CZrOverallWindow* window = view ? view->GetWindow() : nullptr)
        window->ReleasePicture();
}

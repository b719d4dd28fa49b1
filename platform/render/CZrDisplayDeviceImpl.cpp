/*
 * Links a drawing's layouts to the window of the active view. Redraw and Regen drop temporary
 * vectors before asking the window to paint, while Update leaves them. InitializeLayout and
 * DestroyLayout store the standing view per layout, so going from A to B and back to A restores
 * A's view.
 */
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
    // There is just the active view to regenerate, so a request for another one does nothing.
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
    // Red goes in the lowest byte, unlike QRgb: red 255, green 128, blue 0 gives 0x000080FF.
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
    const bool first = !m_shownAny;
    const bool same = layout == m_layout;
    m_shownAny = true;
    CZrView* view = GetActiveZrView();
    CZrOverallWindow* window = view ? view->GetWindow() : nullptr;
    // Has to run before m_layout is overwritten, while the window still stands in the old layout.
    if (window != nullptr && !first && !same && !m_layout.isNull())
        m_layoutViews[m_layout] = window->CurrentView();
    m_layout = layout;
    if (window == nullptr)
        return; // a window made later starts fresh on its own
    // Tested before the same-layout case: a null layout passed first would equal the untouched
    // m_layout and merely regenerate.
    if (first) {
        m_layoutViews.clear();
        window->StartOver();
    } else if (same) {
        window->Regenerate();
    } else if (const auto kept = m_layoutViews.find(layout); kept != m_layoutViews.end()) {
        window->ShowView(kept->second);
    } else {
        window->StartOver();
    }
}

void CZrDisplayDeviceImpl::DestroyLayout()
{
    // With no layout shown there is no key to store a view under, so a repeated call saves
    // nothing.
    CZrView* view = m_layout.isNull() ? nullptr : GetActiveZrView();
    if (CZrOverallWindow* window = view ? view->GetWindow() : nullptr)
        m_layoutViews[m_layout] = window->CurrentView();
    // Comes last because it clears m_layout, the key used above.
    LeaveLayout();
}

void CZrDisplayDeviceImpl::LeaveLayout()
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

/*
 * Answers questions about tool bars and their buttons by passing them to m_root or to the item
 * concerned. It keeps no copy of the answers in the code here, so each call sees the current
 * state. Items arrive as interface pointers and are cast to the implementation class, and a null
 * item is tested for before use.
 */
#include "customisation/CZrUIToolBarModelImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"

#include <QAction>

CZrUI* CZrUIToolBarModelImpl::GetUI()
{
    return &m_root;
}

QSize CZrUIToolBarModelImpl::GetToolbarIconSize()
{
    return m_root.GetToolbarIconSize();
}

bool CZrUIToolBarModelImpl::UseLargeButtons()
{
    return m_root.UsesLargeToolbarButtons();
}

CZrString CZrUIToolBarModelImpl::GetObjectName(CZrUIToolbarItem* toolbar)
{
    auto* item = static_cast<CZrUIToolbarItemImpl*>(toolbar);
    return item ? item->GetObjectName() : CZrString();
}

void CZrUIToolBarModelImpl::SetToolbarVisible(CZrUIToolbarItem* toolbar, bool visible)
{
    auto* item = static_cast<CZrUIToolbarItemImpl*>(toolbar);
    // A tool bar shown nowhere yet (one a client has just made) keeps the
    // choice in its item.
    if (item && !item->IsInMatrix() && !m_root.FindLiveToolbar(item->GetObjectName()))
        item->SetVisible(visible);
    m_root.SetToolbarVisible(toolbar, visible);
}

CZrUIToolbarItem* CZrUIToolBarModelImpl::FindFlyoutToolbar(CZrUIToolbarItem* flyout, const CZrString& uid)
{
    // The flyout's own group is searched first, so when several groups hold the same uid, its own
    // tool bar wins.
    auto* item = static_cast<CZrUIToolbarItemImpl*>(flyout);
    if (item && item->Group())
        if (CZrUIToolbarItemImpl* found = item->Group()->Toolbars().FindItem(uid))
            return found;
    for (const auto& [name, group] : m_root.Groups())
        if (CZrUIToolbarItemImpl* found = group->Toolbars().FindItem(uid))
            return found;
    return nullptr;
}

QAction* CZrUIToolBarModelImpl::GetButtonAction(CZrUIToolbarItem* button, bool largeButtons)
{
    auto* item = static_cast<CZrUIToolbarItemImpl*>(button);
    if (!item)
        return nullptr;
    // A new action is made only when the item has none to offer, and it is stored in the item so
    // later calls can find it.
    if (QAction* action = item->UpdateAction(largeButtons))
        return action;
    CZrUIItemDefinitionImpl* definition = item->Definition();
    if (!definition)
        return nullptr;
    QAction* action = definition->CreateAction();
    item->SetAction(action);
    return action;
}

bool CZrUIToolBarModelImpl::IsInStartupGroup(CZrUIToolbarItem* toolbar)
{
    auto* item = static_cast<CZrUIToolbarItemImpl*>(toolbar);
    // Without the test for a startup group, an item with no group would match a missing one, null
    // against null.
    return item && m_root.StartupGroup() && item->Group() == m_root.StartupGroup();
}

/*
 * Answers what tool bars ask about icon size, names, visibility, flyouts and button actions
 * through one interface, with the customisation root behind it in m_root.
 */
#pragma once

#include "shared/CZrToolBarModel.h"

class CZrUIImpl;

// The customisation root as the live tool bars and the Tool Matrix see it.
class CZrUIToolBarModelImpl final : public CZrToolBarModel
{
public:
    explicit CZrUIToolBarModelImpl(CZrUIImpl& root) : m_root(root) {}

    CZrUI* GetUI() override;
    QSize GetToolbarIconSize() override;
    bool UseLargeButtons() override;
    CZrString GetObjectName(CZrUIToolbarItem* toolbar) override;
    void SetToolbarVisible(CZrUIToolbarItem* toolbar, bool visible) override;
    CZrUIToolbarItem* FindFlyoutToolbar(CZrUIToolbarItem* flyout, const CZrString& uid) override;
    QAction* GetButtonAction(CZrUIToolbarItem* button, bool largeButtons) override;
    bool IsInStartupGroup(CZrUIToolbarItem* toolbar) override;

private:
    // Held by reference and not owned, so the root has to outlive this model.
    CZrUIImpl& m_root;
};

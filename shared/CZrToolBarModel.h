#pragma once

#include "platform/kernel/CZrString.h"

#include <QSize>

class CZrUI;
class CZrUIToolbarItem;
class QAction;

// What the live tool bars ask of the customisation model beyond the kernel's
// item interface. The customisation root provides it and hands it to the main
// frame (CZrToolBarFrame::SetToolBarModel); without one the tool bars fall back
// to the kernel interface alone (visibility set directly, no flyout contents).
class CZrToolBarModel
{
public:
    virtual ~CZrToolBarModel() = default;
    // The root whose groups hold the tool bars (the frame's menu lists them by group).
    virtual CZrUI* GetUI() = 0;
    // The tool-button icon size of the current profile (square).
    virtual QSize GetToolbarIconSize() = 0;
    // The display preference for large tool buttons.
    virtual bool UseLargeButtons() = 0;
    // The object name the live tool bar of a top-level item carries.
    virtual CZrString GetObjectName(CZrUIToolbarItem* toolbar) = 0;
    // Shows or hides the tool bar (or its Tool Matrix entry) and keeps its
    // toggle action checked.
    virtual void SetToolbarVisible(CZrUIToolbarItem* toolbar, bool visible) = 0;
    // The top-level tool bar with that uid for a flyout item: the flyout's own
    // group first, then every group in the root's order; null when none.
    virtual CZrUIToolbarItem* FindFlyoutToolbar(CZrUIToolbarItem* flyout, const CZrString& uid) = 0;
    // The action a button item shows, updated for large or small buttons, or
    // made from its definition and bound to it; null without a definition.
    virtual QAction* GetButtonAction(CZrUIToolbarItem* button, bool largeButtons) = 0;
    // Whether the top-level item belongs to the group of the interface shown
    // without drawings.
    virtual bool IsInStartupGroup(CZrUIToolbarItem* toolbar) = 0;
};

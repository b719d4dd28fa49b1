/*
 * Takes the place of the real customisation in tool bar tests: a test fills the map and the ui
 * pointer, hands the model to the main window and later reads which visibility changes were asked
 * for.
 */
#pragma once

#include "platform/kernel/CZrUIToolbarItem.h"
#include "shared/CZrToolBarModel.h"

#include <QAction>
#include <QStringList>

#include <map>

// The customisation model as the tool bars and the Tool Matrix see it: tool
// bars by uid, buttons whose actions carry the item's name.
class ToolBarModelStandIn : public CZrToolBarModel
{
public:
    // Plain pointers, not owned: the items must outlive their use through the model.
    std::map<QString, CZrUIToolbarItem*> toolbars;
    QStringList visibilityCalls;
    CZrUI* ui = nullptr;

    CZrUI* GetUI() override { return ui; }
    QSize GetToolbarIconSize() override { return QSize(24, 24); }
    bool UseLargeButtons() override { return false; }
    CZrString GetObjectName(CZrUIToolbarItem* toolbar) override { return CZrString("G_") + toolbar->GetUid(); }
    // Only notes the request, as in "B=1"; the bar itself is neither shown nor hidden.
    void SetToolbarVisible(CZrUIToolbarItem* toolbar, bool visible) override
    {
        visibilityCalls << toolbar->GetUid().toQString() + (visible ? QStringLiteral("=1") : QStringLiteral("=0"));
    }
    CZrUIToolbarItem* FindFlyoutToolbar(CZrUIToolbarItem*, const CZrString& uid) override
    {
        auto found = toolbars.find(uid.toQString());
        return found == toolbars.end() ? nullptr : found->second;
    }
    // The action is new and has no parent, so the caller has to take care of it. An item without a
    // name gives null.
    QAction* GetButtonAction(CZrUIToolbarItem* button, bool) override
    {
        return button->GetName().isEmpty() ? nullptr : new QAction(button->GetName().toQString());
    }
    bool IsInStartupGroup(CZrUIToolbarItem*) override { return false; }
};

#pragma once

#include <Qt>

class CZrToolBarModel;
class CZrUIToolbarItem;
class QToolBar;
class QToolButton;
class QWidget;

// What the customisation root asks of the main frame to show its tool bars:
// the frame makes the live tool bars and flyout buttons and docks them where
// their items say. The frame implements it; the root reaches it through the
// services' main frame.
class CZrToolBarFrame
{
public:
    virtual ~CZrToolBarFrame() = default;
    // The model the frame's tool bars consult; null detaches it (the model goes).
    virtual void SetToolBarModel(CZrToolBarModel* model) = 0;
    virtual CZrToolBarModel* GetToolBarModel() const = 0;
    // A live tool bar showing the top-level item, a child of the frame, not yet
    // placed or filled.
    virtual QToolBar* CreateToolBar(CZrUIToolbarItem* toolbar) = 0;
    // The button of a flyout item (type 2) that opens the tool bar it names.
    virtual QToolButton* CreateFlyoutButton(CZrUIToolbarItem* flyout, bool largeButtons, QWidget* parent) = 0;
    // Docks or floats a new tool bar where its item's placement, row and order say.
    virtual void PlaceToolBar(CZrUIToolbarItem* toolbar, QToolBar* bar) = 0;
    // Writes the actual row and order of every tool bar of the area into its item.
    virtual void UpdateToolBarPositions(Qt::ToolBarArea area) = 0;
};

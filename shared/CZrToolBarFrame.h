#pragma once

#include "platform/kernel/CZrString.h"

#include <QByteArray>
#include <Qt>

#include <utility>
#include <vector>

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

    // Drawings in windows of their own: tool bars then live in the Tool Matrix.
    virtual bool IsSeparateWindowsMode() const = 0;
    virtual bool IsStartupComplete() const = 0;
    // The Tool Matrix panel's entries, by the tool bar's UID. Without a panel
    // HasMatrix is false and the rest do nothing.
    virtual bool HasMatrix() const = 0;
    virtual bool HasMatrixEntry(const CZrString& uid) const = 0;
    virtual void AddToolbarToMatrix(CZrUIToolbarItem* toolbar, int index) = 0;
    virtual void RemoveToolbarFromMatrix(const CZrString& uid) = 0;
    virtual void SetMatrixToolbarVisible(const CZrString& uid, bool visible) = 0;
    virtual void SetMatrixLayoutSuspended(bool suspend, bool relayoutIfPending) = 0;
    // The panel itself (its parent is the dock that holds it), whether it shows
    // two buttons per row, and opening or closing one entry's group; false when
    // the panel has no entry of that UID.
    virtual QWidget* GetMatrixPanel() const = 0;
    virtual bool IsMatrixSmallView() const = 0;
    virtual bool ExpandMatrixToolbar(const CZrString& uid, bool expand) = 0;
    // The saved states of the frame's named docks, and applying one: a dock
    // whose state asks to be shown again is shown and raised. False when no
    // dock has the name.
    virtual std::vector<std::pair<QString, QByteArray>> SaveDockStates() const = 0;
    virtual bool RestoreDockState(const QString& name, const QByteArray& state) = 0;
    // LOCKUI applied to every live tool bar: docked ones (and those in the
    // Tool Matrix) pinned by bit 1; floating ones pinned by bit 4 and kept
    // from docking by bit 1.
    virtual void ApplyToolbarLocks() = 0;
    // The frame's dock windows but the command window are hidden (clean screen).
    virtual void HideDocksButCommandWindow() = 0;
};

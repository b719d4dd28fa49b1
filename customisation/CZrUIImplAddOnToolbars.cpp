// What add-ons do with the tool bars: list, load, remove, show, hide and place
// them, in and out of the Tool Matrix, and place the Tool Matrix itself.
#include "customisation/CZrUIImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/CZrUIWorkspaceImpl.h"
#include "platform/drawing/OdResult.h"
#include "shared/CZrToolBarFrame.h"

#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QMainWindow>
#include <QToolBar>

#include <functional>

namespace {
// Add-ons may give either the shown name or the UID, and case does not matter. Names need not be
// unique, so one text can match several tool bars, in one group or in several.
bool Matches(const CZrUIToolbarItemImpl& item, const CZrString& name)
{
    return item.GetName().equalNoCase(name) || item.GetUid().equalNoCase(name);
}

// Whether the group keeps nothing but command definitions.
bool HoldsOnlyDefinitions(CZrUIGroupImpl& group)
{
    // Any non-zero count settles it. Command definitions are deliberately not counted, and a group
    // with nothing in it at all also gives true.
    if (group.Toolbars().GetCount() || group.Menus().GetCount() || group.ContextMenus().GetCount() ||
        group.TabletMenus().GetCount() || group.TempOverrideKeys().GetCount() || group.Accelerators().GetCount() ||
        group.GetDoubleClickActions()->GetCount())
        return false;
    for (int which = 0; which < CZrUIGroupImpl::ButtonCollectionCount; ++which)
        if (group.Buttons(CZrUIGroupImpl::ButtonCollection(which)).GetCount())
            return false;
    return true;
}

// These codes are what add-ons read and write: 1 left, 2 right, 3 top, 4 bottom, 0 for no area.
// Qt's own values are bit flags (top is 4, bottom is 8), so a cast would give wrong codes.
// PlaceToolbar uses the same numbers the other way round.
int PlacementOfArea(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea:
        return 1;
    case Qt::RightToolBarArea:
        return 2;
    case Qt::TopToolBarArea:
        return 3;
    case Qt::BottomToolBarArea:
        return 4;
    default:
        return 0;
    }
}

// The same codes as PlacementOfArea, for the dock that holds the Tool Matrix. Qt has a separate
// enum for dock areas, hence the second function.
int PlacementOfDockArea(Qt::DockWidgetArea area)
{
    switch (area) {
    case Qt::LeftDockWidgetArea:
        return 1;
    case Qt::RightDockWidgetArea:
        return 2;
    case Qt::TopDockWidgetArea:
        return 3;
    case Qt::BottomDockWidgetArea:
        return 4;
    default:
        return 0;
    }
}

} // namespace

// The result tells only whether a name matched, not whether `act` changed something: a callback
// that returns early still counts as a match. Callers that need more keep their own flag, as
// ExpandMatrixToolbar does. The groups are walked in place, so `act` must not remove a group.
int CZrUIImpl::ForEachMatchingToolbar(const CZrString& name, bool needsMainWindow,
                                      const std::function<void(CZrUIToolbarItemImpl&)>& act)
{
    if (needsMainWindow && !MainWindow())
        return OdRoadResult::kError;
    bool matched = false;
    for (const auto& [groupName, group] : m_groups) {
        // A copy: acting may take the tool bar out of the collection.
        const std::vector<CZrUIToolbarItemImpl*> toolbars = group->Toolbars().Items();
        for (CZrUIToolbarItemImpl* item : toolbars) {
            if (!Matches(*item, name))
                continue;
            matched = true;
            act(*item);
        }
    }
    return matched ? OdRoadResult::kNormal : OdRoadResult::kError;
}

// The flag is set before the live side is updated, so SetToolbarVisible finds the item already in
// its new state.
void CZrUIImpl::ShowToolbarItem(CZrUIToolbarItemImpl& item, bool show)
{
    item.SetVisible(show);
    SetToolbarVisible(&item, show);
}

void CZrUIImpl::RefreshLiveToolbars()
{
    if (!ToolBarFrame())
        return;
    // The items say which tool bars show; making a missing live tool bar must
    // not change that.
    std::vector<std::pair<CZrUIGroupImpl*, std::pair<CZrUIToolbarItemImpl*, bool>>> wanted;
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            if (!item->IsObsolete())
                wanted.push_back({group, {item, item->IsVisible()}});
    // Showing and hiding here is the root's own doing, so it must not be recorded as the user's
    // choice. The old value is put back rather than false, because a caller may already have set
    // the flag.
    const bool wasRestoring = m_restoring;
    m_restoring = true;
    for (const auto& [group, entry] : wanted) {
        // The lookup is by object name, so when two copies of a group carry the same names, the
        // second finds the bar made for the first and makes none.
        if (!FindLiveToolbar(entry.first->GetObjectName()))
            CreateLiveToolbar(group, entry.first);
        // Making the live bar can change the item's flag, so the state noted in the first pass is
        // put back before it is applied. An item noted as hidden stays hidden even if its new bar
        // came up shown.
        if (entry.first->IsVisible() != entry.second)
            entry.first->SetVisible(entry.second);
        SetToolbarVisible(entry.first, entry.second);
    }
    m_restoring = wasRestoring;
}

// Entries follow the groups' name order, then each group's own order. Obsolete tool bars are
// listed too, unlike in RefreshLiveToolbars.
std::vector<CZrAddOnToolbars::Entry> CZrUIImpl::ListToolbars(bool matrixOnly)
{
    std::vector<Entry> entries;
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            if (!matrixOnly || item->IsInMatrix())
                entries.push_back({item->GetUid(), item->GetName(), group->GetName()});
    return entries;
}

int CZrUIImpl::LoadCustomizationGroup(const CZrString& file)
{
    // The main file keeps the name for the next sessions, which may start in
    // another working folder: a file found there is named by its whole path.
    QString path = file.toQString();
    // A relative name that is not found in the working folder is passed on unchanged, leaving the
    // search to LoadPartialCustomizationFile.
    if (const QFileInfo info(path); info.isRelative() && info.isFile())
        path = info.absoluteFilePath();
    CZrUIGroup* loaded = nullptr;
    if (!LoadPartialCustomizationFile(CZrString(QDir::toNativeSeparators(path)), loaded) || !loaded)
        return OdRoadResult::kError;
    // The group just loaded, wherever its name sorts among the others.
    const std::vector<CZrUIToolbarItemImpl*> toolbars = static_cast<CZrUIGroupImpl*>(loaded)->Toolbars().Items();
    // Without a workspace there is nothing to show them in; they still load.
    if (m_currentWorkspace)
        for (CZrUIToolbarItemImpl* item : toolbars)
            m_currentWorkspace->Toolbars().Add(item);
    // The item pointers taken above are used again after this call, so it relies on Reload(false)
    // keeping the groups' items alive.
    Reload(false);
    for (CZrUIToolbarItemImpl* item : toolbars)
        ShowToolbarItem(*item, true);
    // Saved last, so that the files get the visible flags just set.
    SaveGroups();
    return OdRoadResult::kNormal;
}

// Accepts a tool bar's name or UID, or a group's name. The workspaces are cleared first because
// they point to items the groups own, and an item may be released only when nothing refers to it.
// At most one match goes per workspace and per group.
int CZrUIImpl::RemoveToolbar(const CZrString& name)
{
    for (const auto& [workspaceName, workspace] : m_workspaces)
        for (CZrUIToolbarItemImpl* item : workspace->Toolbars().Items())
            if (Matches(*item, name)) {
                workspace->Toolbars().Remove(item);
                break;
            }
    bool found = false;
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it) {
        CZrUIGroupImpl* group = it->second;
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items()) {
            if (!Matches(*item, name))
                continue;
            // The live tool bar shows the item: both go.
            RemoveLiveToolbar(item);
            EraseLiveToolbar(item);
            group->Toolbars().Remove(item);
            ReleaseToolbarItem(item);
            found = true;
            // The collection has just changed, so the walk over it cannot go on.
            break;
        }
        // Checked after the removal above: a group that held one tool bar and some definitions now
        // holds only definitions and goes as well.
        if (group->GetName().equalNoCase(name) || HoldsOnlyDefinitions(*group)) {
            // The group takes its live tool bars with it; the main group stays.
            RemoveGroup(group->GetName());
            found = true;
            // RemoveGroup may take the entry `it` stands on out of m_groups, so the iterator must
            // not be advanced after it.
            break;
        }
    }
    Reload(false);
    SaveGroups();
    return found ? OdRoadResult::kNormal : OdRoadResult::kError;
}

// Unlike ShowToolbarItem, this does not set the item's flag itself but leaves everything to
// SetToolbarVisible. It also does not insist on a main window.
int CZrUIImpl::SetToolbarVisibleByName(const CZrString& name, bool show)
{
    return ForEachMatchingToolbar(name, false, [&](CZrUIToolbarItemImpl& item) { SetToolbarVisible(&item, show); });
}

int CZrUIImpl::AddToolbarToMatrix(const CZrString& name, int index)
{
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!frame || !frame->HasMatrix())
        return OdRoadResult::kError;
    return ForEachMatchingToolbar(name, true, [&](CZrUIToolbarItemImpl& item) {
        // An item already in the panel is taken out first, so that it goes in again at the new
        // index.
        if (item.IsInMatrix())
            frame->RemoveToolbarFromMatrix(item.GetUid());
        // Its buttons show in the panel now, not on the tool bar.
        if (QToolBar* bar = FindLiveToolbar(item.GetObjectName()))
            bar->hide();
        // The matrix flag and index must be set before the item is shown, since they decide
        // whether it appears in the panel and where.
        item.SetInMatrix(true);
        item.SetMatrixIndex(index);
        ShowToolbarItem(item, true);
    });
}

// Without a Tool Matrix this fails before the name is looked at.
int CZrUIImpl::RemoveToolbarFromMatrix(const CZrString& name)
{
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!frame || !frame->HasMatrix())
        return OdRoadResult::kError;
    return ForEachMatchingToolbar(name, true, [&](CZrUIToolbarItemImpl& item) {
        item.SetVisible(false);
        frame->RemoveToolbarFromMatrix(item.GetUid());
    });
}

// `expanded` stays -1 unless a match is both in the Tool Matrix and visible; the result is still
// kNormal for a name that matched. With several such matches the last one counts.
int CZrUIImpl::IsMatrixToolbarExpanded(const CZrString& name, int& expanded)
{
    expanded = -1;
    return ForEachMatchingToolbar(name, false, [&](CZrUIToolbarItemImpl& item) {
        if (item.IsInMatrix() && item.IsVisible())
            expanded = item.IsExpanded() ? 1 : 0;
    });
}

int CZrUIImpl::ExpandMatrixToolbar(const CZrString& name, bool expand)
{
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!frame || !frame->HasMatrix())
        return OdRoadResult::kError;
    // In the small view the request is accepted without doing anything, even for an unknown name.
    if (frame->IsMatrixSmallView())
        return OdRoadResult::kNormal;
    bool any = false;
    ForEachMatchingToolbar(name, true, [&](CZrUIToolbarItemImpl& item) {
        if (item.IsInMatrix() && item.IsVisible() && frame->ExpandMatrixToolbar(item.GetUid(), expand))
            any = true;
    });
    // A match alone is not enough here: a tool bar that is hidden or outside the matrix gives
    // kError.
    return any ? OdRoadResult::kNormal : OdRoadResult::kError;
}

// Gives -1 for a hidden tool bar or one without a live bar, 0 floating, 1 to 4 docked, 5 in the
// Tool Matrix. A visible bar docked at the top goes through PlacementOfArea and gives 3.
int CZrUIImpl::GetToolbarPlacement(const CZrString& name, int& code)
{
    code = -1;
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    return ForEachMatchingToolbar(name, true, [&](CZrUIToolbarItemImpl& item) {
        QToolBar* bar = FindLiveToolbar(item.GetObjectName());
        if (!bar || !item.IsVisible())
            return;
        code = 0;
        if (item.IsInMatrix())
            code = 5;
        else if (!bar->isFloating() && window)
            code = PlacementOfArea(window->toolBarArea(bar));
    });
}

// Takes the codes GetToolbarPlacement gives. Each bar is hidden, moved, then shown again; a
// negative code stops after the hiding. The position is used only when code 0 floats a bar that
// was not floating.
int CZrUIImpl::PlaceToolbar(const CZrString& name, int code, int x, int y)
{
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    return ForEachMatchingToolbar(name, true, [&](CZrUIToolbarItemImpl& item) {
        QToolBar* bar = FindLiveToolbar(item.GetObjectName());
        if (!bar || !window || !frame)
            return;
        // The bar leaves the matrix whatever the target, so code 5 on an item already there takes
        // it out and puts it in anew.
        if (item.IsInMatrix()) {
            item.SetInMatrix(false);
            frame->RemoveToolbarFromMatrix(item.GetUid());
        }
        item.SetVisible(false);
        bar->setVisible(false);
        switch (code) {
        case 0:
            if (!bar->isFloating()) {
                // Changing the window flags makes Qt hide the widget, so the bar depends on the
                // ShowToolbarItem call below to appear again.
                bar->setWindowFlags(bar->windowFlags() | Qt::Tool);
                bar->move(x, y);
            }
            break;
        case 1:
            // For a bar the window already manages, addToolBar only moves it to the new area.
            window->addToolBar(Qt::LeftToolBarArea, bar);
            break;
        case 2:
            window->addToolBar(Qt::RightToolBarArea, bar);
            break;
        case 3:
            window->addToolBar(Qt::TopToolBarArea, bar);
            break;
        case 4:
            window->addToolBar(Qt::BottomToolBarArea, bar);
            break;
        case 5:
            item.SetInMatrix(true);
            item.SetMatrixIndex(-1);
            break;
        default:
            break;
        }
        if (code >= 0)
            ShowToolbarItem(item, true);
    });
}

// A hidden panel is a valid answer, -1 with kNormal, while a missing window or panel is an error.
int CZrUIImpl::GetMatrixPlacement(int& code)
{
    code = -1;
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    QWidget* panel = frame ? frame->GetMatrixPanel() : nullptr;
    if (!window || !panel)
        return OdRoadResult::kError;
    if (!panel->isVisible())
        return OdRoadResult::kNormal;
    code = 0;
    QWidget* parent = panel->parentWidget();
    if (!parent)
        return OdRoadResult::kError;
    auto* dock = qobject_cast<QDockWidget*>(parent);
    // A floating dock is a window of its own, so it keeps code 0, as does a panel whose parent is
    // not a dock.
    if (parent->isWindow() || !dock)
        return OdRoadResult::kNormal;
    code = PlacementOfDockArea(window->dockWidgetArea(dock));
    return OdRoadResult::kNormal;
}

int CZrUIImpl::PlaceMatrix(int code)
{
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    QWidget* panel = frame ? frame->GetMatrixPanel() : nullptr;
    QWidget* parent = panel ? panel->parentWidget() : nullptr;
    if (!window || !parent)
        return OdRoadResult::kError;
    // The panel's parent is what gets hidden and shown, since it is the dock when there is one. A
    // negative code leaves it hidden.
    parent->hide();
    if (auto* dock = qobject_cast<QDockWidget*>(parent); dock && code >= 0) {
        if (code == 0) {
            dock->setFloating(true);
        } else if (code == 1 || code == 2) {
            // Docked again before it is given its side, so that a floating panel ends up in the
            // area and not above it.
            dock->setFloating(false);
            window->addDockWidget(code == 1 ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea, dock);
        }
    }
    if (code >= 0)
        parent->show();
    return OdRoadResult::kNormal;
}

// Only the items' flags are set here, obsolete ones included; the live bars are left to Reload.
// Without a main window the flags stay as they are, and the result is kNormal either way.
int CZrUIImpl::ShowAllToolbars(bool show)
{
    if (MainWindow())
        for (const auto& [name, group] : m_groups)
            for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
                item->SetVisible(show);
    Reload(false);
    return OdRoadResult::kNormal;
}

// The answer is in `exists` alone, as the result is kNormal in every case. Without a main window
// it is false, even for a tool bar that is loaded.
int CZrUIImpl::ToolbarExists(const CZrString& name, bool& exists)
{
    exists = false;
    if (!MainWindow())
        return OdRoadResult::kNormal;
    for (const auto& [groupName, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            if (Matches(*item, name)) {
                exists = true;
                return OdRoadResult::kNormal;
            }
    return OdRoadResult::kNormal;
}

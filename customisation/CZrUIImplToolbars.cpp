// The live tool bars over the model: made, placed, filled, shown and hidden in
// step with the items, the workspace, the drawings, LOCKUI and clean screen.
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIDockableWindowImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIToolBarModelImpl.h"
#include "customisation/ToolbarPropertyBoxesFollower.h"
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/CZrUIWorkspaceImpl.h"
#include "customisation/UIText.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrUIReactor.h"
#include "shared/CZrToolBarFrame.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Qt numbers its tool bar areas 1, 2, 4 and 8, so the next bit can stand for floating in the same
// orientation value without clashing with a docked area.
constexpr int kFloatingArea = 16;

// The cast is unchecked: it relies on each item being a CZrUIToolbarItemImpl. Null passes through
// as null, which callers test afterwards.
CZrUIToolbarItemImpl* AsToolbarItem(CZrUIToolbarItem* item)
{
    return static_cast<CZrUIToolbarItemImpl*>(item);
}

// Joins the group's id and the item's uid, so equal uids in two groups still give different names:
// group MAIN and uid TB1 give MAIN_TB1. Without a group the underscore stays, giving _TB1.
CZrString LiveObjectName(const CZrUIGroupImpl* group, const CZrUIToolbarItemImpl& item)
{
    return CZrString((group ? group->GetId().toQString() : QString()) + QLatin1Char('_') + item.GetUid().toQString());
}

} // namespace

// Keeps the icon folders' answers while the live tool bars are made in one go.
class CZrUIImpl::IconLookupBatch
{
public:
    explicit IconLookupBatch(const CZrUIImpl& root) : m_root(root)
    {
        // Batches nest: RestoreToolbars opens one and PlaceDefaultToolbars opens another inside
        // it. The inner one finds a lookup in place, does not become its owner and so leaves it
        // alive when it ends.
        if (m_root.m_iconLookup)
            return;
        auto lookup = std::make_unique<IconLookup>();
        // The folders are gathered before the lookup is published in m_iconLookup, so
        // IconSearchFolders never meets a half-filled one.
        lookup->folders = m_root.IconSearchFolders();
        m_root.m_iconLookup = std::move(lookup);
        m_owner = true;
    }
    ~IconLookupBatch()
    {
        if (m_owner)
            m_root.m_iconLookup.reset();
    }
    IconLookupBatch(const IconLookupBatch&) = delete;
    IconLookupBatch& operator=(const IconLookupBatch&) = delete;

private:
    const CZrUIImpl& m_root;
    bool m_owner = false;
};

// During a batch the answer for each folder is remembered, so icons sought in a missing folder
// cost one folder check instead of a file check each. Outside a batch the disk is asked directly.
bool CZrUIImpl::IconFileExists(const QString& path) const
{
    if (!m_iconLookup)
        return QFile::exists(path);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // A bare file name (-1) or a file in the root (0) has no folder part to look up and goes
    // straight to the file check. For /icons/a.png the slash is at 6 and the folder is /icons.
    if (slash > 0) {
        const QString folder = path.left(slash);
        auto known = m_iconLookup->folderExists.constFind(folder);
        if (known == m_iconLookup->folderExists.cend())
            known = m_iconLookup->folderExists.insert(folder, QFileInfo(folder).isDir());
        if (!known.value())
            return false;
    }
    return QFile::exists(path);
}

// Null means either that there is no main window or that it is not a tool bar frame; callers treat
// both alike and do nothing.
CZrToolBarFrame* CZrUIImpl::ToolBarFrame() const
{
    return dynamic_cast<CZrToolBarFrame*>(MainWindow());
}

CZrToolBarModel* CZrUIImpl::ToolBarModel()
{
    if (!m_toolBarModel)
        m_toolBarModel = std::make_unique<CZrUIToolBarModelImpl>(*this);
    return m_toolBarModel.get();
}

// Without the callback the size is a default QSize, which is invalid; callers test isValid and
// then leave the bar's icon size alone.
QSize CZrUIImpl::GetToolbarIconSize() const
{
    return m_environment.toolbarIconSize ? m_environment.toolbarIconSize() : QSize();
}

QToolBar* CZrUIImpl::FindLiveToolbar(const CZrString& objectName) const
{
    QWidget* window = MainWindow();
    if (!window || objectName.isEmpty())
        return nullptr;
    // The tool bar found last time, while it is still that name's first on
    // the window: tool bars are only added after it, or deleted.
    const QString name = objectName.toQString();
    if (const auto known = m_liveToolbarsByName.constFind(name); known != m_liveToolbarsByName.cend()) {
        QToolBar* bar = known.value().data();
        // A remembered bar must still be a child of the present main window and carry the same
        // name. One that was deleted, moved to another parent or renamed fails here and is
        // searched for again.
        if (bar && bar->parent() == window && bar->objectName() == name)
            return bar;
    }
    QToolBar* bar = window->findChild<QToolBar*>(name, Qt::FindDirectChildrenOnly);
    if (bar)
        m_liveToolbarsByName.insert(name, bar);
    else
        m_liveToolbarsByName.remove(name);
    return bar;
}

bool CZrUIImpl::IsLiveToolbar(const CZrUIToolbarItem* item) const
{
    return std::find(m_liveToolbars.begin(), m_liveToolbars.end(), item) != m_liveToolbars.end();
}

namespace {
// The item a live tool bar was made for, kept on the tool bar.
const char* const kLiveItemProperty = "orvelToolbarItem";
} // namespace

// Finding a bar by name is not enough, as another item may have the same object name; the item
// address stored on the bar decides. With no bar at all, membership of m_liveToolbars is the
// answer.
bool CZrUIImpl::ShowsLiveToolbar(const CZrUIToolbarItem* item) const
{
    const auto* impl = AsToolbarItem(const_cast<CZrUIToolbarItem*>(item));
    const QToolBar* bar = impl ? FindLiveToolbar(impl->GetObjectName()) : nullptr;
    if (!bar)
        return impl && IsLiveToolbar(impl);
    return bar->property(kLiveItemProperty).value<const void*>() == static_cast<const void*>(item);
}

// Keeps m_liveToolbars free of nulls and duplicates, so EraseLiveToolbar and the loops over the
// list meet each item once.
void CZrUIImpl::AddLiveToolbar(CZrUIToolbarItemImpl* item)
{
    if (item && !IsLiveToolbar(item))
        m_liveToolbars.push_back(item);
}

void CZrUIImpl::EraseLiveToolbar(const CZrUIToolbarItem* item)
{
    m_liveToolbars.erase(std::remove(m_liveToolbars.begin(), m_liveToolbars.end(), item), m_liveToolbars.end());
}

void CZrUIImpl::FollowActiveDrawing(CZrQtComboBox* box)
{
    // The follower is made on first use and is given a function rather than a document, so it asks
    // for the active drawing at the time it needs it. The function captures this object, which
    // owns the follower.
    if (!m_propertyBoxes)
        m_propertyBoxes = std::make_unique<ToolbarPropertyBoxesFollower>([this] { return ActiveDocument(); });
    m_propertyBoxes->Follow(box);
}

// Appends the item's children to the bar in their order and does not empty it first; a caller
// refilling a bar has to clear it beforehand, as UpdateToolbarIconSizes does.
bool CZrUIImpl::FillToolBar(QToolBar* toolbar, CZrUIToolbarItem* item)
{
    auto* owner = AsToolbarItem(item);
    if (!toolbar || !owner)
        return false;
    const bool large = UsesLargeToolbarButtons();
    CZrToolBarFrame* frame = ToolBarFrame();
    CZrUIToolbarItemCollectionImpl* children = owner->GetSubItems();
    for (unsigned i = 0; i < children->GetCount(); ++i) {
        CZrUIToolbarItemImpl* child = children->ItemAt(i);
        if (!child)
            continue;
        switch (child->GetType()) {
        case 0:
            if (child->IsSeparator()) {
                toolbar->addSeparator();
            } else if (QAction* action = ToolBarModel()->GetButtonAction(child, large)) {
                // QToolBar::addAction does not take ownership of an existing action, so the bar is
                // made its parent and the action goes when the bar is deleted.
                action->setParent(toolbar);
                // Named before its button is made, which then needs no change.
                action->setText(Q(child->GetName()));
                toolbar->addAction(action);
            }
            break;
        case 1:
            // Controls are built on horizontal bars alone; on a vertical bar the child is left
            // out. The bar must therefore have its orientation before it is filled.
            if (toolbar->orientation() == Qt::Horizontal && child->Definition()) {
                if (QWidget* control = child->Definition()->CreateControl(toolbar)) {
                    child->SetWidget(control);
                    toolbar->addWidget(control);
                }
            }
            break;
        case 2:
            // The flyout button is made by the frame, so without one the child is skipped and the
            // rest of the bar is still filled.
            if (frame)
                toolbar->addWidget(frame->CreateFlyoutButton(child, large, toolbar));
            break;
        default:
            break;
        }
    }
    return true;
}

// Makes, places, fills and shows one bar, then tells the reactors. The order matters: the names
// must be set before SetToolbarVisible can find the bar, and the placing comes before the filling.
QToolBar* CZrUIImpl::CreateLiveToolbar(CZrUIGroupImpl* group, CZrUIToolbarItemImpl* item)
{
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!frame || !item)
        return nullptr;
    // Read before the bar is made and placed, so nothing those steps do to the item can change the
    // visibility applied at the end.
    const bool visible = item->IsOnByDefault() || item->IsVisible();
    const CZrString objectName = LiveObjectName(group, *item);
    item->SetObjectName(objectName);
    QToolBar* bar = frame->CreateToolBar(item);
    if (const QSize size = GetToolbarIconSize(); size.isValid())
        bar->setIconSize(size);
    bar->setFloatable(true);
    // The bar and its item must carry the same name: FindLiveToolbar searches by it, and
    // QMainWindow uses it to match bars when saving and restoring its layout.
    bar->setObjectName(objectName.toQString());
    bar->setProperty(kLiveItemProperty, QVariant::fromValue(static_cast<const void*>(item)));
    AddLiveToolbar(item);
    frame->PlaceToolBar(item, bar);
    bar->setWindowTitle(Q(item->GetName()));
    // In separate windows mode a bar goes into the matrix unless SaveWindowState last recorded its
    // name as floating. In the other mode the item's own setting is kept.
    bool inMatrix = item->IsInMatrix();
    if (!m_floatingToolbars.contains(objectName.toQString()) && frame->IsSeparateWindowsMode())
        inMatrix = true;
    item->SetInMatrix(inMatrix);
    if (inMatrix && frame->HasMatrix())
        frame->AddToolbarToMatrix(item, item->GetMatrixIndex());
    // Filled after placing, because FillToolBar reads the bar's orientation to decide whether
    // controls are made.
    FillToolBar(bar, item);
    SetToolbarVisible(item, visible);
    // A copy is walked, so a reactor that adds or removes reactors during its call does not upset
    // the loop.
    const std::vector<CZrUIReactor*> reactors = m_reactors;
    // A reactor may make icon files and folders: it finds them as they are,
    // and so do the tool bars made after it.
    std::unique_ptr<IconLookup> icons = reactors.empty() ? nullptr : std::move(m_iconLookup);
    for (CZrUIReactor* reactor : reactors)
        if (reactor)
            reactor->NotifyLiveToolbarCreated(item, bar);
    // Puts the enclosing batch's lookup back with its folder answers dropped and its search
    // folders read anew, as a reactor may have changed either. Outside a batch there is nothing to
    // put back.
    if (icons) {
        icons->folderExists.clear();
        icons->folders = IconSearchFolders();
        m_iconLookup = std::move(icons);
    }
    return bar;
}

// Builds the bars of all groups and then of the start-up group. With no saved layout the work goes
// to PlaceDefaultToolbars, which places by recorded orientation; the result is true either way.
bool CZrUIImpl::RestoreToolbars()
{
    const IconLookupBatch icons(*this);
    if (m_layout.isEmpty()) {
        PlaceDefaultToolbars();
        return true;
    }
    // The list starts empty here because CreateLiveToolbar adds each item again as its bar is
    // made.
    m_liveToolbars.clear();
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            CreateLiveToolbar(group, item);
    if (m_startupGroup)
        for (CZrUIToolbarItemImpl* item : m_startupGroup->Toolbars().Items())
            CreateLiveToolbar(m_startupGroup, item);
    return true;
}

void CZrUIImpl::PlaceDefaultToolbars()
{
    const IconLookupBatch icons(*this);
    // With no layout saved yet the docked tool bars are built in their areas
    // at their recorded rows as well: every tool bar a workspace shows needs
    // a live one, and the start-up group's are shown without drawings.
    std::vector<std::pair<CZrUIGroupImpl*, CZrUIToolbarItemImpl*>> docked;
    // Docked and floating items are collected apart, so that the docked bars of all groups are
    // built before the first floating one.
    std::vector<std::pair<CZrUIGroupImpl*, CZrUIToolbarItemImpl*>> floating;
    auto sort = [&](CZrUIGroupImpl* group) {
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items()) {
            item->SetObjectName(LiveObjectName(group, *item));
            switch (item->GetOrientation()) {
            case 1:
            case 2:
            case 4:
            case 8:
                docked.emplace_back(group, item);
                break;
            case kFloatingArea:
                floating.emplace_back(group, item);
                break;
            default:
                // An orientation that is neither a docking area nor floating is corrected on the
                // item itself: a value of 0, for instance, becomes 16 with the default position
                // 200, 200.
                item->SetOrientation(kFloatingArea);
                item->SetDefaultX(200);
                item->SetDefaultY(200);
                floating.emplace_back(group, item);
                break;
            }
        }
    };
    for (const auto& [name, group] : m_groups)
        sort(group);
    if (m_startupGroup)
        sort(m_startupGroup);
    for (const auto& [group, item] : docked)
        if (!item->IsObsolete())
            CreateLiveToolbar(group, item);
    for (const auto& [group, item] : floating)
        if (!item->IsObsolete())
            CreateLiveToolbar(group, item);
}

// Refreshes in three passes: group bars, matrix entries, then the current workspace's bars.
// Missing bars are made on the way, so it can also complete a partly built set.
void CZrUIImpl::UpdateToolbarIconSizes()
{
    if (!MainWindow())
        return;
    const QSize size = GetToolbarIconSize();
    const IconLookupBatch icons(*this);
    auto refresh = [&](CZrUIGroupImpl* group, CZrUIToolbarItemImpl* item) {
        if (item->GetObjectName().isEmpty())
            item->SetObjectName(group ? LiveObjectName(group, *item) : item->GetUid());
        QToolBar* bar = FindLiveToolbar(item->GetObjectName());
        if (bar) {
            // An existing bar is emptied and refilled rather than replaced, which keeps the
            // widget, its place and its name.
            bar->clear();
            FillToolBar(bar, item);
        } else {
            bar = CreateLiveToolbar(group, item);
        }
        if (bar && size.isValid())
            bar->setIconSize(size);
    };
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            if (!item->IsObsolete())
                refresh(group, item);
    // The Tool Matrix entries show the buttons at the new size too: each is
    // built again where it stands, every entry's place noted first.
    std::vector<CZrUIToolbarItemImpl*> inMatrix;
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            if (!item->IsObsolete() && item->IsInMatrix()) {
                item->SetMatrixIndex(MatrixIndexOf(Q(item->GetUid())));
                inMatrix.push_back(item);
            }
    for (CZrUIToolbarItemImpl* item : inMatrix)
        item->SyncMatrixEntry();
    if (!m_currentWorkspace)
        return;
    for (CZrUIToolbarItemImpl* item : m_currentWorkspace->Toolbars().Items()) {
        // A workspace tool bar of a group has its live tool bar already.
        if (item->GetObjectName().isEmpty())
            item->SetObjectName(item->GetUid());
        if (!FindLiveToolbar(item->GetObjectName()))
            CreateLiveToolbar(item->Group(), item);
        // Looked up again rather than reused, since CreateLiveToolbar renames the item: one
        // without a group that was called TB1 just above is called _TB1 afterwards.
        if (QToolBar* bar = FindLiveToolbar(item->GetObjectName()); bar && size.isValid())
            bar->setIconSize(size);
    }
}

void CZrUIImpl::SetToolbarVisible(CZrUIToolbarItem* toolbar, bool visible)
{
    auto* item = AsToolbarItem(toolbar);
    if (!item)
        return;
    QToolBar* bar = FindLiveToolbar(item->GetObjectName());
    CZrToolBarFrame* frame = ToolBarFrame();
    // An item in the matrix is shown and hidden through its matrix entry, and its own bar's
    // visibility is left alone. A missing entry is added when the item is to be shown; hiding one
    // that is not there needs no work.
    if (item->IsInMatrix()) {
        if (frame && frame->HasMatrix()) {
            if (frame->HasMatrixEntry(item->GetUid())) {
                frame->SetMatrixToolbarVisible(item->GetUid(), visible);
            } else if (visible) {
                frame->AddToolbarToMatrix(item, item->GetMatrixIndex());
                item->SetVisibleInMatrix(true);
            }
        }
    } else if (bar) {
        bar->setVisible(visible);
    }
    if (bar) {
        QAction* toggle = bar->toggleViewAction();
        // The toggle action is brought into step silently, so listeners do not take this for a
        // click. The earlier blocked state is put back instead of plain false, which would lift a
        // block set by someone else.
        const bool blocked = toggle->blockSignals(true);
        toggle->setChecked(visible);
        toggle->blockSignals(blocked);
    }
}

// Deletes the bar and its matrix entry but leaves m_liveToolbars alone; callers follow with
// EraseLiveToolbar. The matrix entry is removed even when no bar is found.
void CZrUIImpl::RemoveLiveToolbar(CZrUIToolbarItem* toolbar)
{
    auto* item = AsToolbarItem(toolbar);
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!item || !window || !frame)
        return;
    if (QToolBar* bar = FindLiveToolbar(item->GetObjectName())) {
        bar->hide();
        window->removeToolBar(bar);
        // Deleted at once rather than later, because callers release the item straight afterwards
        // and the bar still holds its address.
        delete bar;
    }
    if (frame->HasMatrix())
        frame->RemoveToolbarFromMatrix(item->GetUid());
}

void CZrUIImpl::OnToolbarVisibilityChanged(CZrUIToolbarItem* toolbar, bool visible)
{
    auto* item = AsToolbarItem(toolbar);
    // While a layout is restored or clean screen is switched, bars change without the user asking,
    // so neither the live list nor the root tool bars may follow.
    if (m_restoring || !item)
        return;
    const bool withDocuments = m_environment.openDrawings && !m_environment.openDrawings().empty();
    auto* rootToolbars = static_cast<CZrUIToolbarItemCollectionImpl*>(GetActiveToolbars());
    if (visible)
        AddLiveToolbar(item);
    else
        EraseLiveToolbar(item);
    // The live list has been updated by now in any case; the root collection follows only with a
    // drawing open and m_documentMode at 1.
    if (!withDocuments || !rootToolbars || m_documentMode != 1)
        return;
    if (visible)
        rootToolbars->Add(item);
    else
        rootToolbars->Remove(item);
}

// Hides the bars that were live, then shows those in the root collection and rebuilds
// m_liveToolbars from them. An item in both sets is hidden and shown again, while the matrix
// layout is suspended.
void CZrUIImpl::SyncRootToolbars()
{
    CZrToolBarFrame* frame = ToolBarFrame();
    QWidget* window = MainWindow();
    if (!frame || !window)
        return;
    frame->SetMatrixLayoutSuspended(true, true);
    // The frame's own reactions to tool bars coming and going wait until all
    // have changed; they are let through again at the end.
    const QSignalBlocker blocker(window);
    // A copy is walked because OnToolbarVisibilityChanged erases from the member list, which would
    // break a loop running over it.
    const std::vector<CZrUIToolbarItemImpl*> live = m_liveToolbars;
    for (CZrUIToolbarItemImpl* item : live)
        SetToolbarVisible(item, false);
    m_liveToolbars.clear();
    if (auto* rootToolbars = static_cast<CZrUIToolbarItemCollectionImpl*>(GetActiveToolbars())) {
        const std::vector<CZrUIToolbarItemImpl*> shown = rootToolbars->Items();
        for (CZrUIToolbarItemImpl* item : shown) {
            SetToolbarVisible(item, true);
            AddLiveToolbar(item);
        }
    }
    frame->SetMatrixLayoutSuspended(false, false);
}

// Hides first and shows last. The start-up group's bars are hidden without asking whether the
// workspace holds them; one that does belong to it comes back in the final loop.
void CZrUIImpl::ApplyWorkspaceToolbars()
{
    QWidget* window = MainWindow();
    if (!window || !m_currentWorkspace)
        return;
    const CZrUIToolbarItemCollectionImpl& shown = m_currentWorkspace->Toolbars();
    for (const auto& [name, group] : m_groups)
        for (CZrUIToolbarItemImpl* item : group->Toolbars().Items())
            if (!shown.Contains(item) && FindLiveToolbar(item->GetObjectName()))
                SetToolbarVisible(item, false);
    if (m_startupGroup)
        for (CZrUIToolbarItemImpl* item : m_startupGroup->Toolbars().Items())
            if (FindLiveToolbar(item->GetObjectName()))
                SetToolbarVisible(item, false);
    const std::vector<CZrUIToolbarItemImpl*> items = shown.Items();
    for (CZrUIToolbarItemImpl* item : items)
        SetToolbarVisible(item, true);
    // Called for its effect on the workspace, as the result is dropped, before the records are
    // applied. FindWorkspaceDockableWindow keeps the same order.
    m_currentWorkspace->GetDockableWindows();
    m_currentWorkspace->DockableWindows().ApplyToWidgets();
}

CZrUIGroupImpl* CZrUIImpl::FindMainGroupInMap() const
{
    for (const auto& [name, group] : m_groups)
        if (group->IsMainGroup())
            return group;
    return nullptr;
}

QToolBar* CZrUIImpl::CreateToolbar(const CZrString& title)
{
    CZrUIGroupImpl* main = FindMainGroupInMap();
    // Both conditions are checked before the item is made, so a failure leaves no transient item
    // behind.
    if (!main || !ToolBarFrame())
        return nullptr;
    auto* item = static_cast<CZrUIToolbarItemImpl*>(CreateTransientToolbarItem(0));
    // The name must be set before the bar is made, since CreateLiveToolbar copies it into the
    // window title.
    item->SetName(title);
    main->Toolbars().Add(item);
    return CreateLiveToolbar(main, item);
}

bool CZrUIImpl::IsTransientToolbarItem(const CZrUIToolbarItem* item) const
{
    return std::find(m_transientToolbarItems.begin(), m_transientToolbarItems.end(), item) !=
           m_transientToolbarItems.end();
}

// Takes a transient item out of everything here that points to it, then releases it. Null and
// items not on the transient list are ignored, so a second call for the same item ends at the
// first test.
void CZrUIImpl::ReleaseTransientToolbarItem(CZrUIToolbarItem* item)
{
    if (!item || !IsTransientToolbarItem(item))
        return;
    auto* toolbar = static_cast<CZrUIToolbarItemImpl*>(item);
    m_transientToolbarItems.erase(std::remove(m_transientToolbarItems.begin(), m_transientToolbarItems.end(), toolbar),
                                  m_transientToolbarItems.end());
    toolbar->SetVisible(false);
    // The live tool bar keeps a pointer to its item: it goes first.
    RemoveLiveToolbar(toolbar);
    EraseLiveToolbar(toolbar);
    for (const auto& [name, workspace] : m_workspaces)
        workspace->RemoveToolbar(toolbar);
    // Comes last: by now the bar, the live list and the workspaces have let go of the item.
    ReleaseToolbarItem(toolbar);
}

void CZrUIImpl::DeleteToolbar(const CZrString& objectName)
{
    CZrUIGroupImpl* main = FindMainGroupInMap();
    if (!main || !FindLiveToolbar(objectName))
        return;
    // Just the main group is searched, by object name; if two items share the name the last one is
    // taken.
    CZrUIToolbarItemImpl* item = nullptr;
    for (CZrUIToolbarItemImpl* candidate : main->Toolbars().Items())
        if (candidate->GetObjectName() == objectName)
            item = candidate;
    if (!item)
        return;
    main->Toolbars().Remove(item);
    // A transient item has its own way out, which also clears it from the workspaces; going on
    // below as well would release it twice.
    if (IsTransientToolbarItem(item)) {
        ReleaseTransientToolbarItem(item);
        return;
    }
    // The live tool bar keeps a pointer to its item: it goes first.
    RemoveLiveToolbar(item);
    EraseLiveToolbar(item);
    ReleaseToolbarItem(item);
}

void CZrUIImpl::ApplyToolbarLocks()
{
    // The frame knows which of its tool bars float; it applies LOCKUI to each.
    if (CZrToolBarFrame* frame = ToolBarFrame())
        frame->ApplyToolbarLocks();
}

bool CZrUIImpl::RestoreDockWidgetState(QWidget* dock)
{
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!dock || !frame || dock->objectName().isEmpty())
        return false;
    // States are keyed by the dock's object name, as SaveWindowState stores them. A dock with no
    // record, or an empty one, gives false and is left as it is.
    const auto recorded = m_dockStates.find(dock->objectName());
    if (recorded == m_dockStates.end() || recorded->second.isEmpty())
        return false;
    return frame->RestoreDockState(recorded->first, recorded->second);
}

CZrUIDockableWindowImpl* CZrUIImpl::FindWorkspaceDockableWindow(const CZrString& objectName)
{
    if (!m_currentWorkspace)
        return nullptr;
    m_currentWorkspace->GetDockableWindows();
    CZrUIDockableWindowImpl* record = m_currentWorkspace->DockableWindows().FindByObjectName(objectName.toQString());
    // During a restore or in clean screen the widget may be hidden without the user having chosen
    // it, so its visibility is not copied into the record then.
    if (record && !m_restoring && !m_cleanScreen)
        record->RefreshVisibleFromWidget();
    return record;
}

// Prefers the main window that holds the active drawing. With no drawing, no document window, or a
// top level that is no QMainWindow, it falls back to the root's main window, which may itself be
// null.
QMainWindow* CZrUIImpl::DocumentTopLevelWindow() const
{
    if (CZrDocument* document = ActiveDocument())
        if (QWidget* documentWindow = document->GetDocumentWindow())
            if (auto* top = qobject_cast<QMainWindow*>(documentWindow->window()))
                return top;
    return qobject_cast<QMainWindow*>(MainWindow());
}

void CZrUIImpl::SaveDocumentWindowGeometry()
{
    QMainWindow* window = DocumentTopLevelWindow();
    // In clean screen the window is full screen, and saving now would replace the normal geometry.
    if (m_cleanScreen || !window)
        return;
    // Without a drawing the frame shows the start-up layout, which is not
    // recorded; where the window stands is kept all the same.
    if (ActiveDocument() && m_documentMode == 1 && window->isVisible())
        SaveWindowState();
    m_geometry = window->saveGeometry();
}

void CZrUIImpl::RestoreDocumentWindowGeometry()
{
    if (!ActiveDocument())
        return;
    RestoreWindowState();
    QMainWindow* window = DocumentTopLevelWindow();
    if (window && !m_geometry.isEmpty()) {
        // The window is brought back to its normal state before the saved geometry is applied;
        // restoreGeometry sets maximised or full screen again if that was saved.
        window->setWindowState(Qt::WindowNoState);
        window->restoreGeometry(m_geometry);
    }
}

void CZrUIImpl::SaveWindowState()
{
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!window || !frame)
        return;
    // Rebuilt before the visibility test below, so the floating names are current even when no
    // layout is saved. Unnamed bars are left out, as CreateLiveToolbar asks by name.
    m_floatingToolbars.clear();
    for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
        if (bar->isFloating() && !bar->objectName().isEmpty())
            m_floatingToolbars << bar->objectName();
    // Not null here: the main window has been checked to be a QMainWindow, which is the fallback.
    QMainWindow* documentWindow = DocumentTopLevelWindow();
    if (!documentWindow->isVisible() && !(frame->IsSeparateWindowsMode() && frame->IsStartupComplete()))
        return;
    // Merged into the earlier states, so a dock missing from this save keeps what was last
    // recorded for it.
    for (const auto& [name, state] : frame->SaveDockStates())
        m_dockStates[name] = state;
    if (!m_cleanScreen)
        m_layout = documentWindow->saveState(0);
}

void CZrUIImpl::RestoreWindowState()
{
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!window || !frame)
        return;
    if (!m_layout.isEmpty() && !m_cleanScreen) {
        // The old value is put back instead of false, because SetCleanScreen calls this with the
        // flag already set and needs it to stay set.
        const bool wasRestoring = m_restoring;
        m_restoring = true;
        // The version 0 must match the one given to saveState, or Qt rejects the layout and
        // restores nothing.
        DocumentTopLevelWindow()->restoreState(m_layout, 0);
        m_restoring = wasRestoring;
    }
    for (const auto& [name, state] : m_dockStates)
        frame->RestoreDockState(name, state);
    for (Qt::ToolBarArea area : {Qt::TopToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea, Qt::LeftToolBarArea})
        frame->UpdateToolBarPositions(area);
}

void CZrUIImpl::SetCleanScreen(bool on)
{
    auto* window = qobject_cast<QMainWindow*>(MainWindow());
    CZrToolBarFrame* frame = ToolBarFrame();
    if (!window || !frame || on == m_cleanScreen)
        return;
    Qt::WindowStates state = window->windowState();
    // The root's own hiding and showing is no user's choice: the workspace
    // keeps its tool bars.
    const bool wasRestoring = m_restoring;
    m_restoring = true;
    if (on) {
        state |= Qt::WindowFullScreen;
        // Saved while the bars are still showing and m_cleanScreen is still false; later the
        // layout would record them hidden, or not be stored at all.
        SaveWindowState();
        for (QToolBar* bar : window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly))
            if (!bar->objectName().isEmpty())
                bar->hide();
        frame->HideDocksButCommandWindow();
        m_cleanScreen = true;
    } else {
        state &= ~Qt::WindowFullScreen;
        // Cleared before the restore, since RestoreWindowState skips the layout while clean screen
        // is on.
        m_cleanScreen = false;
        RestoreWindowState();
    }
    m_restoring = wasRestoring;
    // The full-screen change is applied last, once the bars and docks are in their new state;
    // other window state bits are kept as they were at the start.
    window->setWindowState(state);
}

/*
 * Keeps a workspace: its name, description, status bar flag, dockable windows, and which of the
 * groups' menus and tool bars it shows. The menus and tool bars exist in two forms, as references
 * of group id and UID that go to and from the file, and as lists of the groups' live items.
 * LoadAndResolve goes from the first to the second, and SaveToOwnFile rebuilds the first from the
 * second before writing. Change sets work on the references alone: SaveChanges records the
 * difference from a base, LoadChanges lays it over another workspace, and MergeWorkspaceChanges
 * joins the two.
 */
#include "customisation/CZrUIWorkspaceImpl.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/UIXmlNode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <map>

namespace {
// toInt gives 0 for text that is no number, so 1 reads as true while the word true reads as false.
bool FlagAttribute(const UIXmlNode& element, const QString& name)
{
    return element.Attribute(name).toInt() != 0;
}

void ReadReferences(const UIXmlNode* list, const QString& name, CZrUIWorkspaceImpl::References& references)
{
    if (!list)
        return;
    for (const UIXmlNode* entry : list->ChildElements(name))
        references.emplace_back(entry->Attribute(QStringLiteral("group_id")), entry->Attribute(QStringLiteral("uid")));
}

void WriteReferences(UIXmlNode& list, const QString& name, const CZrUIWorkspaceImpl::References& references)
{
    for (const auto& [group, uid] : references) {
        UIXmlNode& entry = list.AppendChild(name);
        entry.SetAttribute(QStringLiteral("group_id"), group);
        entry.SetAttribute(QStringLiteral("uid"), uid);
    }
}

// A change record names the item in item_id, where the workspace file itself uses uid for the same
// value; ReferenceOf reads this form back.
void SetReferenceAttributes(UIXmlNode& record, const CZrUIWorkspaceImpl::Reference& reference)
{
    record.SetAttribute(QStringLiteral("group_id"), reference.first);
    record.SetAttribute(QStringLiteral("item_id"), reference.second);
}

CZrUIWorkspaceImpl::Reference ReferenceOf(const UIXmlNode& record)
{
    return {record.Attribute(QStringLiteral("group_id")), record.Attribute(QStringLiteral("item_id"))};
}

// Takes out the first equal entry and does nothing when there is none, which ReadListChanges
// relies on for references the list does not have yet.
template <class Items>
void RemoveFromList(Items& list, const typename Items::value_type& value)
{
    const auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end())
        list.erase(it);
}

// A workspace file nested too deep is set aside, which is said once; with
// `reportAll`, any other file that does not parse is reported as well.
bool ParseWorkspaceFile(const CZrUIImpl* root, const QString& path, UIXmlNode& document, bool reportAll = false)
{
    UIXmlError error;
    if (!QFileInfo::exists(path))
        return false;
    if (ParseUIXmlFile(path, document, error))
        return true;
    if ((error.tooDeep || reportAll) && root)
        root->ReportXmlError(UIXmlErrorText(error, path));
    return false;
}
} // namespace

// MergeWorkspaceChanges uses this form for files it compares and merges; the item lists stay empty
// there and the references do the work.
CZrUIWorkspaceImpl::CZrUIWorkspaceImpl(CZrUIImpl* root) : m_root(root), m_menus(root), m_toolbars(root) {}

CZrUIWorkspaceImpl::CZrUIWorkspaceImpl(CZrUIImpl* root, const QString& name, const QString& file)
    : m_root(root), m_name(name), m_file(file), m_menus(root), m_toolbars(root)
{
    // The lists only refer to the groups' items: never named, regrouped or released here.
    m_menus.SetGroup(nullptr);
    m_menus.SetManaged(false);
    m_toolbars.SetGroup(nullptr);
    m_toolbars.SetManaged(false);
}

// The items belong to the groups, while a collection releases items when it is destroyed, so both
// lists are emptied without release before that happens.
CZrUIWorkspaceImpl::~CZrUIWorkspaceImpl()
{
    m_menus.Clear(false);
    m_toolbars.Clear(false);
}

CZrUIDockableWindowCollection* CZrUIWorkspaceImpl::GetDockableWindows()
{
    m_docks.SyncWithMainWindow();
    return &m_docks;
}

void CZrUIWorkspaceImpl::RemoveMenu(CZrUIMenuItemImpl* item)
{
    std::vector<CZrUIMenuItemImpl*> items = m_menus.Items();
    m_menus.Clear(false);
    for (CZrUIMenuItemImpl* kept : items)
        if (kept != item)
            m_menus.Add(kept);
}

// The list is built again in its old order without the item. Calling Remove on it would also clear
// the item's definition, which belongs to the item and not to this list.
void CZrUIWorkspaceImpl::RemoveToolbar(CZrUIToolbarItemImpl* item)
{
    std::vector<CZrUIToolbarItemImpl*> items;
    for (unsigned i = 0; i < m_toolbars.GetCount(); ++i)
        items.push_back(m_toolbars.ItemAt(i));
    m_toolbars.Clear(false);
    for (CZrUIToolbarItemImpl* kept : items)
        if (kept != item)
            m_toolbars.Add(kept);
}

// Elements are looked for at any depth. A missing name or description reads as empty, a missing
// status bar flag as visible. References are stored here and not yet looked up, and they are added
// behind those already held, so an object should be read once.
bool CZrUIWorkspaceImpl::Read(const UIXmlNode& element)
{
    const UIXmlNode* name = element.FirstDescendant(QStringLiteral("name"));
    m_name = name ? name->Attribute(QStringLiteral("workspace_name")) : QString();
    const UIXmlNode* description = element.FirstDescendant(QStringLiteral("description"));
    m_description = description ? description->Attribute(QStringLiteral("description")) : QString();
    const UIXmlNode* statusBar = element.FirstDescendant(QStringLiteral("status_bar_visible"));
    m_statusBarVisible = statusBar && statusBar->HasAttribute(QStringLiteral("status_bar_visible"))
                             ? FlagAttribute(*statusBar, QStringLiteral("status_bar_visible"))
                             : true;
    ReadReferences(element.FirstDescendant(QStringLiteral("root_menu_items")), QStringLiteral("menu"),
                   m_menuReferences);
    ReadReferences(element.FirstDescendant(QStringLiteral("root_toolbar_items")), QStringLiteral("toolbar"),
                   m_toolbarReferences);
    m_docks.Load(element.FirstDescendant(QStringLiteral("dockable_windows")));
    // The base copy the next release's upgrade compares with: written once.
    if (!m_file.isEmpty()) {
        const QFileInfo info(m_file);
        // Only the last suffix is cut: Draw.v2.xml gets Draw.v2.bak in the same folder.
        const QString backup =
            info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bak");
        // An existing backup is never overwritten by a later read. When the file being read is
        // itself a .bak, the path names that same file and nothing is saved.
        if (!QFileInfo::exists(backup))
            Save(backup);
    }
    return true;
}

// Writes the references, not the live lists, so changes to the lists reach the file only after
// SaveToOwnFile has turned them into references.
void CZrUIWorkspaceImpl::Write(UIXmlNode& document) const
{
    UIXmlNode& workspace = document.AppendChild(QStringLiteral("workspace"));
    workspace.AppendChild(QStringLiteral("name")).SetAttribute(QStringLiteral("workspace_name"), m_name);
    workspace.AppendChild(QStringLiteral("description")).SetAttribute(QStringLiteral("description"), m_description);
    workspace.AppendChild(QStringLiteral("status_bar_visible"))
        .SetAttribute(QStringLiteral("status_bar_visible"),
                      m_statusBarVisible ? QStringLiteral("1") : QStringLiteral("0"));
    workspace.AppendChild(QStringLiteral("groups"));
    WriteReferences(workspace.AppendChild(QStringLiteral("root_menu_items")), QStringLiteral("menu"), m_menuReferences);
    WriteReferences(workspace.AppendChild(QStringLiteral("root_toolbar_items")), QStringLiteral("toolbar"),
                    m_toolbarReferences);
    m_docks.Save(workspace.AppendChild(QStringLiteral("dockable_windows")));
}

bool CZrUIWorkspaceImpl::Save(const QString& path) const
{
    UIXmlNode document(QStringLiteral("workspace"));
    Write(document);
    return SaveUIXmlFile(path, document, true);
}

bool CZrUIWorkspaceImpl::SaveToOwnFile()
{
    if (m_root) {
        // Menus and tool bars made for this run alone (a client's, an add-on's)
        // are in no group file: a reference to them would outlive them.
        m_menuReferences.clear();
        for (CZrUIMenuItemImpl* item : m_menus.Items()) {
            if (item->IsExternallyOwned())
                continue;
            for (const auto& [name, group] : m_root->Groups()) {
                // Another group may hold a different item with the same UID, so the pointer has to
                // match too. An item that no group holds gets no reference and is not saved.
                if (group->Menus().FindItem(item->GetUid()) == item) {
                    m_menuReferences.emplace_back(Q(group->GetId()), Q(item->GetUid()));
                    break;
                }
            }
        }
        m_toolbarReferences.clear();
        for (unsigned i = 0; i < m_toolbars.GetCount(); ++i) {
            CZrUIToolbarItemImpl* item = m_toolbars.ItemAt(i);
            if (item->IsExternallyOwned() || m_root->IsTransientToolbarItem(item))
                continue;
            for (const auto& [name, group] : m_root->Groups()) {
                if (group->Toolbars().FindItem(item->GetUid()) == item) {
                    m_toolbarReferences.emplace_back(Q(group->GetId()), Q(item->GetUid()));
                    break;
                }
            }
        }
    }
    // Having no file, or one that LoadAndResolve found but could not parse, counts as success
    // without writing; the unreadable file keeps its contents that way.
    return m_file.isEmpty() || m_keepFile || Save(m_file);
}

bool CZrUIWorkspaceImpl::Load(const QString& path)
{
    // Set before Read, which derives the backup's path from it.
    m_file = path;
    UIXmlNode document;
    if (!ParseWorkspaceFile(m_root, path, document))
        return false;
    return Read(document);
}

bool CZrUIWorkspaceImpl::LoadAndResolve()
{
    UIXmlNode document;
    if (!ParseWorkspaceFile(m_root, m_file, document, true)) {
        // A file that is there but does not parse is marked so that SaveToOwnFile leaves it alone;
        // a missing one is not marked and may be written anew.
        m_keepFile = QFileInfo::exists(m_file);
        return false;
    }
    if (!Read(document))
        return false;
    if (!m_root)
        return true;
    // References that name no group or no item are skipped.
    for (const auto& [groupId, uid] : m_menuReferences)
        if (CZrUIGroupImpl* group = m_root->FindGroupById(CZrString(groupId)))
            if (CZrUIMenuItemImpl* item = group->Menus().FindItem(CZrString(uid)))
                m_menus.Add(item);
    for (const auto& [groupId, uid] : m_toolbarReferences)
        if (CZrUIGroupImpl* group = m_root->FindGroupById(CZrString(groupId)))
            if (CZrUIToolbarItemImpl* item = group->Toolbars().FindItem(CZrString(uid)))
                m_toolbars.Add(item);
    return true;
}

void CZrUIWorkspaceImpl::DeleteFile() const
{
    if (!m_file.isEmpty() && QFileInfo::exists(m_file))
        QFile::remove(m_file);
}

// The file is written even when nothing differs from base, because LoadChanges fails without one.
// Each list section is built apart and joined to the document only when it has records.
bool CZrUIWorkspaceImpl::SaveChanges(const CZrUIWorkspaceImpl& base, const QString& path) const
{
    UIXmlNode document(QStringLiteral("ovverides"));
    if (m_name != base.m_name)
        document.SetAttribute(QStringLiteral("name"), m_name);
    if (m_description != base.m_description)
        document.SetAttribute(QStringLiteral("description"), m_description);
    if (m_statusBarVisible != base.m_statusBarVisible)
        document.SetAttribute(QStringLiteral("status_bar"),
                              m_statusBarVisible ? QStringLiteral("1") : QStringLiteral("0"));
    UIXmlNode windows(QStringLiteral("windows"));
    if (m_docks.SaveChanges(windows, base.m_docks))
        document.AppendChild(std::move(windows));
    UIXmlNode menus(QStringLiteral("menus"));
    if (WriteListChanges(menus, m_menuReferences, base.m_menuReferences))
        document.AppendChild(std::move(menus));
    UIXmlNode toolbars(QStringLiteral("toolbars"));
    if (WriteListChanges(toolbars, m_toolbarReferences, base.m_toolbarReferences))
        document.AppendChild(std::move(toolbars));
    return SaveUIXmlFile(path, document, true);
}

bool CZrUIWorkspaceImpl::LoadChanges(const QString& path)
{
    if (!QFileInfo::exists(path))
        return false;
    UIXmlNode document;
    UIXmlError error;
    if (!ParseUIXmlFile(path, document, error)) {
        if (m_root)
            m_root->ReportXmlError(UIXmlErrorText(error, path));
        return false;
    }
    // Presence decides, not content, so an empty value can replace the one the workspace had.
    if (document.HasAttribute(QStringLiteral("name")))
        m_name = document.Attribute(QStringLiteral("name"));
    if (document.HasAttribute(QStringLiteral("description")))
        m_description = document.Attribute(QStringLiteral("description"));
    if (document.HasAttribute(QStringLiteral("status_bar")))
        m_statusBarVisible = FlagAttribute(document, QStringLiteral("status_bar"));
    m_docks.LoadChanges(document.FirstDescendant(QStringLiteral("windows")));
    ReadListChanges(document.FirstDescendant(QStringLiteral("menus")), m_menuReferences);
    ReadListChanges(document.FirstDescendant(QStringLiteral("toolbars")), m_toolbarReferences);
    return true;
}

// Positions are compared with base as it stood. From [A, B, C] to [B, A, D]: B was at 1 and is
// moved to 0, A was at 0 and is moved to 1, D is added at 2, and C, left over, is removed. Taking
// A out of [A, B, C] therefore gives moved records for B and C as well.
bool CZrUIWorkspaceImpl::WriteListChanges(UIXmlNode& element, const References& current, const References& base)
{
    References left = base;
    bool any = false;
    for (std::size_t i = 0; i < current.size(); ++i) {
        const Reference& reference = current[i];
        const auto inBase = std::find(base.begin(), base.end(), reference);
        if (inBase != base.end()) {
            RemoveFromList(left, reference);
            if (std::size_t(inBase - base.begin()) != i) {
                UIXmlNode& moved = element.AppendChild(QStringLiteral("moved"));
                SetReferenceAttributes(moved, reference);
                moved.SetAttribute(QStringLiteral("new_index"), QString::number(i));
                any = true;
            }
            continue;
        }
        UIXmlNode& added = element.AppendChild(QStringLiteral("added"));
        SetReferenceAttributes(added, reference);
        added.SetAttribute(QStringLiteral("index"), QString::number(i));
        any = true;
    }
    for (const Reference& reference : left) {
        SetReferenceAttributes(element.AppendChild(QStringLiteral("removed")), reference);
        any = true;
    }
    return any;
}

// Undoes WriteListChanges. Removals come first, then additions and moves are placed from the
// lowest position up, since an insertion shifts what stands behind it. With C removed from [A, B,
// C], B to 0, A to 1 and D to 2, the list goes from [A, B] to [B, A] and then [B, A, D]. A later
// record for a position replaces the earlier one.
void CZrUIWorkspaceImpl::ReadListChanges(const UIXmlNode* element, References& list)
{
    if (!element)
        return;
    for (const UIXmlNode* removed : element->ChildElements(QStringLiteral("removed")))
        RemoveFromList(list, ReferenceOf(*removed));
    std::map<int, Reference> placements;
    for (const UIXmlNode* added : element->ChildElements(QStringLiteral("added")))
        placements[added->Attribute(QStringLiteral("index")).toInt()] = ReferenceOf(*added);
    for (const UIXmlNode* moved : element->ChildElements(QStringLiteral("moved"))) {
        // A move counts only if the list still has the reference, so an entry the new release
        // dropped does not come back. An added one is not tested; taking it out before it is
        // inserted keeps it from appearing twice.
        const Reference reference = ReferenceOf(*moved);
        if (std::find(list.begin(), list.end(), reference) != list.end())
            placements[moved->Attribute(QStringLiteral("new_index")).toInt()] = reference;
    }
    for (const auto& [index, reference] : placements) {
        RemoveFromList(list, reference);
        if (index >= 0 && std::size_t(index) <= list.size())
            list.insert(list.begin() + index, reference);
    }
}

// Carries a user's edits into a new release's file: the difference between earlierFile and
// baseFile is written to changeSetFile and then laid over targetFile. The conditions stop at the
// first step that fails, and targetFile is written by the last one, so it keeps its contents when
// an earlier step fails.
bool MergeWorkspaceChanges(CZrUIImpl* root, const QString& earlierFile, const QString& baseFile,
                           const QString& changeSetFile, const QString& targetFile)
{
    CZrUIWorkspaceImpl user(root);
    CZrUIWorkspaceImpl base(root);
    if (!user.Load(earlierFile) || !base.Load(baseFile) || !user.SaveChanges(base, changeSetFile))
        return false;
    CZrUIWorkspaceImpl target(root);
    // Load makes the target's .bak, if there is none yet, before the user's changes are laid over
    // it, so that backup holds the release's own state, ready to be the base of the next merge.
    if (!target.Load(targetFile) || !target.LoadChanges(changeSetFile) || !target.Save(targetFile))
        return false;
    // The change set goes only after the target has been saved; when the second half fails, it
    // stays on disk.
    QFile::remove(changeSetFile);
    return true;
}

/*
 * Reads and writes tool bars and their buttons as XML records, and ties them to their live actions
 * or controls and to the Tool Matrix. Tool bars and buttons share one class: topLevel decides
 * which attributes are handled, and a tool bar keeps its buttons in m_subItems. ReadAll has the
 * root create the items, Read resolves the definition in the group and goes on to the buttons, and
 * WriteAll takes the same way back. The Tool Matrix state is kept apart from the XML, in the
 * profile settings under the tool bar's UID.
 */
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/UIText.h"

#include "shared/CZrSettings.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/UIXmlNode.h"
#include "shared/CZrToolBarFrame.h"

#include <QAction>
#include <QIcon>
#include <QWidget>

#include <algorithm>

namespace {
QString Bool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

CZrUIToolbarItemImpl::CZrUIToolbarItemImpl(CZrUIImpl* root, int type, const CZrString& uid, bool externallyOwned)
    : CZrUIDefinedItemImpl(root, externallyOwned), m_type(type)
{
    m_uid = uid;
}

// No flag or type marks a separator; IsSeparator tells it by what it lacks.
void CZrUIToolbarItemImpl::MakeSeparator()
{
    SetDefinition(nullptr);
    m_name = CZrString();
}

// The root is told even when the value stays the same, with changed saying which it was. m_visible
// is set first, so the root already finds the new value.
void CZrUIToolbarItemImpl::SetVisible(bool visible)
{
    const bool changed = visible != m_visible;
    m_visible = visible;
    if (m_root)
        m_root->ToolbarVisibilityChanged(this, changed);
}

// m_liveObject may hold an action, a widget or nothing, and the cast gives null for the last two.
// The icon of the other size stands in when the one asked for is missing; with neither, the action
// keeps the icon it has.
QAction* CZrUIToolbarItemImpl::UpdateAction(bool largeButtons)
{
    auto* action = qobject_cast<QAction*>(m_liveObject.data());
    if (!action || !m_definition)
        return action;
    QIcon icon = largeButtons ? m_definition->GetLargeIcon() : m_definition->GetSmallIcon();
    if (icon.isNull())
        icon = largeButtons ? m_definition->GetSmallIcon() : m_definition->GetLargeIcon();
    if (!icon.isNull())
        action->setIcon(icon);
    return action;
}

void CZrUIToolbarItemImpl::SetAction(QAction* action)
{
    m_liveObject = action;
}

// Shares m_liveObject with SetAction, so whichever is set last replaces the other. The QPointer
// does not own the object and turns null when it is destroyed.
void CZrUIToolbarItemImpl::SetWidget(QWidget* widget)
{
    m_liveObject = widget;
}

void CZrUIToolbarItemImpl::SetFlyout(const CZrString& flyout)
{
    m_flyout = flyout;
    if (!flyout.isEmpty())
        m_type = 2;
}

bool CZrUIToolbarItemImpl::Write(UIXmlNode& parent, bool topLevel) const
{
    // Items another owner made (automation's) live only in this run, as menu items do.
    if (m_externallyOwned)
        return false;
    UIXmlNode& element = parent.AppendChild(QStringLiteral("toolbar"));
    if (!m_uid.isEmpty())
        element.SetAttribute(QStringLiteral("UID"), Q(m_uid));
    element.SetAttribute(QStringLiteral("name"), Q(m_name));
    // One attribute serves two purposes: it carries the definition's id, or the flyout when there
    // is no definition. Read tells them apart by whether the group knows the id.
    element.SetAttribute(QStringLiteral("definition_ref"), m_definition ? Q(m_definition->GetId()) : Q(m_flyout));
    if (m_type != 0)
        element.SetAttribute(QStringLiteral("type"), QString::number(m_type));
    if (topLevel) {
        element.SetAttribute(QStringLiteral("on_by_default"), Bool(m_onByDefault));
        element.SetAttribute(QStringLiteral("movable"), Bool(m_movable));
        element.SetAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
        element.SetAttribute(QStringLiteral("def_x_location"), QString::number(m_defX));
        element.SetAttribute(QStringLiteral("def_y_location"), QString::number(m_defY));
        element.SetAttribute(QStringLiteral("rows"), QString::number(m_rows));
        element.SetAttribute(QStringLiteral("dock_row"), QString::number(m_dockRow));
        element.SetAttribute(QStringLiteral("dock_column"), QString::number(m_dockColumn));
        WriteMatrixSettings();
    }
    WriteObsoleteMark(element);
    m_subItems.WriteAll(element, false);
    return true;
}

namespace {

// The main frame as the tool bars see it, once there is one.
CZrToolBarFrame* FrameOf(const CZrUIImpl* root)
{
    // A main window that is no tool bar frame gives null, just as having none does, so callers
    // need to test only the result.
    return root ? dynamic_cast<CZrToolBarFrame*>(root->MainWindow()) : nullptr;
}

// Whether the user can see the Tool Matrix: its panel shows (a dock closed,
// or behind another panel in the same place, hides it); in separate-windows
// mode it always counts as shown, the tool bars living there.
bool MatrixShown(const CZrToolBarFrame& frame)
{
    const QWidget* panel = frame.GetMatrixPanel();
    return frame.IsSeparateWindowsMode() || (panel && panel->isVisible());
}

} // namespace

bool CZrUIToolbarItemImpl::DropFromHiddenMatrix()
{
    CZrToolBarFrame* frame = FrameOf(m_root);
    if (!frame || !frame->HasMatrix() || !m_inMatrix)
        return false;
    if (!MatrixShown(*frame)) {
        m_inMatrix = false;
        frame->RemoveToolbarFromMatrix(m_uid);
    }
    return true;
}

void CZrUIToolbarItemImpl::SyncMatrixEntry()
{
    CZrToolBarFrame* frame = FrameOf(m_root);
    if (!frame || !m_inMatrix || !frame->HasMatrixEntry(m_uid))
        return;
    // Made again from the item at the place its index names: the buttons
    // and their icons as they are now, folded or open as the item says.
    const bool shown = m_visibleInMatrix;
    // The wanted visibility was read before the entry goes, so that the last call can put it back
    // whatever removing and adding did to the flag.
    frame->RemoveToolbarFromMatrix(m_uid);
    frame->AddToolbarToMatrix(this, m_matrixIndex);
    frame->SetMatrixToolbarVisible(m_uid, shown);
}

QString CZrUIToolbarItemImpl::MatrixSettingsGroup() const
{
    return QStringLiteral("preferences_matrixtoolbar/toolbars/") + Q(m_uid);
}

void CZrUIToolbarItemImpl::WriteMatrixSettings() const
{
    CZrSettings* settings = m_root ? m_root->ProfileSettings() : nullptr;
    // Without a UID the path would name every tool bar's state.
    if (!settings || m_uid.isEmpty())
        return;
    const QString group = MatrixSettingsGroup();
    // ReadMatrixSettings takes the mere presence of the group to mean that the tool bar is in the
    // Tool Matrix, so the group has to go as a whole; writing zeros into it would bring the tool
    // bar back.
    if (!m_inMatrix) {
        settings->RemoveGroup(group);
        return;
    }
    // The position is asked of the root at the time of writing instead of being taken from the
    // field, which may be older; the field is mutable so that this const method can store it.
    m_matrixIndex = m_root->MatrixIndexOf(Q(m_uid));
    settings->SetValue<int>(group, QStringLiteral("expanded"), m_expanded ? 1 : 0);
    settings->SetValue<int>(group, QStringLiteral("index"), m_matrixIndex);
    settings->SetValue<int>(group, QStringLiteral("visible"), m_visibleInMatrix ? 1 : 0);
}

void CZrUIToolbarItemImpl::ReadMatrixSettings()
{
    CZrSettings* settings = m_root ? m_root->ProfileSettings() : nullptr;
    if (!settings || m_uid.isEmpty())
        return;
    const QString group = MatrixSettingsGroup();
    m_inMatrix = settings->HasGroup(group);
    if (!m_inMatrix) {
        m_expanded = true;
        return;
    }
    m_expanded = settings->GetValue<int>(group, QStringLiteral("expanded")) != 0;
    m_matrixIndex = settings->GetValue<int>(group, QStringLiteral("index"));
    m_visibleInMatrix = settings->GetValue<int>(group, QStringLiteral("visible")) != 0;
}

// The order matters. m_uid comes first because the object name and the profile group are built
// from it, and m_type is cleared before the reference is judged. A reference the group does not
// know becomes a flyout, which sets type 2; a type attribute is read later and has the last word,
// so a 3 there gives 3.
bool CZrUIToolbarItemImpl::Read(const UIXmlNode& element, CZrUIGroupImpl* group, bool topLevel)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("UID")));
    const QString reference = element.Attribute(QStringLiteral("definition_ref"));
    CZrUIItemDefinitionImpl* definition = group ? group->Definitions().Find(CZrString(reference)) : nullptr;
    SetDefinition(definition);
    m_type = 0;
    if (!definition && !reference.isEmpty())
        SetFlyout(CZrString(reference));
    m_name = CZrString(element.Attribute(QStringLiteral("name")));
    // Group MAIN and UID TTB1 give MAIN_TTB1, so tool bars with the same UID in two groups still
    // get different names.
    if (topLevel && group)
        m_objectName = CZrString(Q(group->GetId()) + QLatin1Char('_') + Q(m_uid));
    m_subItems.ReadAll(&element, group, false);
    if (element.HasAttribute(QStringLiteral("type")))
        m_type = ToInt(element.Attribute(QStringLiteral("type")));
    if (topLevel) {
        m_onByDefault = element.Attribute(QStringLiteral("on_by_default")) == QLatin1String("true");
        m_movable = element.Attribute(QStringLiteral("movable")) != QLatin1String("false");
        if (const int orientation = ToInt(element.Attribute(QStringLiteral("orientation"))); orientation != 0)
            m_orientation = orientation;
        m_defX = ToInt(element.Attribute(QStringLiteral("def_x_location")));
        m_defY = ToInt(element.Attribute(QStringLiteral("def_y_location")));
        m_rows = ToInt(element.Attribute(QStringLiteral("rows")));
        m_dockRow = ToInt(element.Attribute(QStringLiteral("dock_row")));
        m_dockColumn = ToInt(element.Attribute(QStringLiteral("dock_column")));
        ReadMatrixSettings();
    }
    ReadObsoleteMark(element);
    return true;
}

void CZrUIToolbarItemImpl::ImportForeign(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("UID")));
    m_visible = element.Attribute(QStringLiteral("ToolbarVisible")) == QLatin1String("show");
    for (const auto& child : element.Children()) {
        if (child->Name() == QLatin1String("Name"))
            m_name = CZrString(child->Text());
        else if (child->Name() == QLatin1String("ToolbarButton")) {
            auto* button = new CZrUIToolbarItemImpl(m_root);
            // A button that could not be imported is in no list yet and is deleted here. The
            // result of Add needs no test: it refuses null and items already held, and a new
            // button is neither.
            if (button->ImportForeignButton(*child, group))
                m_subItems.Add(button);
            else
                delete button;
        }
    }
    if (group)
        m_objectName = CZrString(Q(group->GetId()) + QLatin1Char('_') + Q(m_uid));
}

bool CZrUIToolbarItemImpl::ImportForeignButton(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    return ImportForeignEntry(element, group, QStringLiteral("Name"), m_name);
}

// ---------------------------------------------------------------------------

CZrUIToolbarItemCollectionImpl::CZrUIToolbarItemCollectionImpl(CZrUIImpl* root)
    : CZrUIItemListImpl(root, CZrUIGroupImpl::ToolbarItemCounter)
{}

// Without a root, ReadChanges makes its items with new, so delete is the counterpart; with one,
// they go back to the root.
CZrUIToolbarItemCollectionImpl::~CZrUIToolbarItemCollectionImpl()
{
    ReleaseOwnedItems([this](CZrUIToolbarItemImpl* item) {
        if (m_root)
            m_root->ReleaseToolbarItem(item);
        else
            delete item;
    });
}

bool CZrUIToolbarItemCollectionImpl::InsertAfter(CZrUIToolbarItem* after, CZrUIToolbarItem* item)
{
    // The cast checks nothing, so whatever is handed in must be a CZrUIToolbarItemImpl. Null stays
    // null and is refused.
    auto* impl = static_cast<CZrUIToolbarItemImpl*>(item);
    return impl && PlaceAfter(after, impl);
}

bool CZrUIToolbarItemCollectionImpl::Add(CZrUIToolbarItem* item)
{
    auto* impl = static_cast<CZrUIToolbarItemImpl*>(item);
    if (!impl || IndexOf(impl) >= 0)
        return false;
    Append(impl);
    return true;
}

// Takes the item out without releasing it: it comes back stripped of its definition, and the
// caller decides what becomes of it, as ReadChanges does. A managed list also has the root take
// the item out of the workspaces; a workspace's own list is set unmanaged and skips that step.
bool CZrUIToolbarItemCollectionImpl::Remove(CZrUIToolbarItem* item)
{
    if (!TakeOut(item))
        return false;
    item->SetDefinition(nullptr);
    if (m_managed && m_root)
        m_root->RemoveToolbarFromWorkspaces(static_cast<CZrUIToolbarItemImpl*>(item));
    return true;
}

void CZrUIToolbarItemCollectionImpl::Clear(bool release)
{
    Empty(release, [this](CZrUIToolbarItemImpl* item) { m_root->ReleaseToolbarItem(item); });
}

// Compares the name, not the UID, and returns the first match when several items share a name.
CZrUIToolbarItemImpl* CZrUIToolbarItemCollectionImpl::FindItemById(const CZrString& name) const
{
    for (CZrUIToolbarItemImpl* item : m_items)
        if (item->GetName().compare(name) == 0)
            return item;
    return nullptr;
}

bool CZrUIToolbarItemCollectionImpl::WriteAll(UIXmlNode& parent, bool topLevel) const
{
    // Tool bars made at run time last as long as the program.
    for (const CZrUIToolbarItemImpl* item : m_items)
        if (!m_root || !m_root->IsTransientToolbarItem(item))
            item->Write(parent, topLevel);
    return true;
}

bool CZrUIToolbarItemCollectionImpl::ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group, bool topLevel)
{
    if (!parent)
        return true;
    for (const UIXmlNode* element : parent->ChildElements(QStringLiteral("toolbar"))) {
        auto* item = static_cast<CZrUIToolbarItemImpl*>(m_root->CreateToolbarItem(0, CZrString()));
        item->SetGroup(group);
        item->Read(*element, group, topLevel);
        // The obsolete mark is known only after the item has been read. Such an item, like one Add
        // refuses, is held by no list and has to be released here.
        if (item->IsObsolete() || !Add(item))
            m_root->ReleaseToolbarItem(item);
    }
    return true;
}

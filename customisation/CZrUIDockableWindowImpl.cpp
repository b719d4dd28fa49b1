/*
 * Keeps a workspace's record of each dock window, moving its values between the live Qt widgets,
 * full XML and XML differences against a base workspace. Records are matched by object name
 * throughout, both to docks and to base records. Widget state comes in through SyncWithMainWindow
 * and RefreshVisibleFromWidgets, and goes back out only through ApplyToWidgets; loading and
 * applying changes alter the records alone. The dock source has to be set before a load if the
 * loaded records are to be bound at once; otherwise a later sync binds them.
 */
#include "customisation/CZrUIDockableWindowImpl.h"

#include "customisation/UIXmlNode.h"

#include <QDockWidget>

#include <algorithm>

namespace {
// Text that is empty or not a number gives 0, so callers test HasAttribute first where 0 must not
// replace a present value.
int DecimalAttribute(const UIXmlNode& element, const QString& name)
{
    return element.Attribute(name).toInt();
}

QString Flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

CZrUIDockableWindowImpl::CZrUIDockableWindowImpl(const QString& objectName,
                                                 const std::vector<CZrDockWindowEntry>& docks)
{
    // The other values keep their in-class defaults, and the name stays empty if no dock matches.
    BindToDockWidget(objectName, docks);
}

CZrUIDockableWindowImpl::CZrUIDockableWindowImpl(const CZrDockWindowEntry& dock)
    : m_widget(dock.widget), m_objectName(dock.name)
{
    if (dock.widget) {
        m_name = dock.widget->windowTitle();
        auto* qtDock = qobject_cast<QDockWidget*>(dock.widget);
        // Qt's area flags are left 1, right 2, top 4 and bottom 8, so a dock allowed only left and
        // right gives 3. A widget that is no QDockWidget has no such limits and gets all four, 15.
        m_available = qtDock ? int(qtDock->allowedAreas()) & 15 : 15;
        m_visible = dock.widget->isVisible();
    }
}

bool CZrUIDockableWindowImpl::SetOrientation(int orientation)
{
    // One shared bit is enough: with 3 available, 1 is taken and 4 is refused. An orientation of 0
    // shares no bit and is refused whatever is available. A refusal leaves the old value.
    if ((orientation & m_available) == 0)
        return false;
    m_orientation = orientation;
    return true;
}

void CZrUIDockableWindowImpl::BindToDockWidget(const QString& objectName, const std::vector<CZrDockWindowEntry>& docks)
{
    // The object name is kept even when no dock has it, so that a later sync can still find this
    // record and bind it.
    m_objectName = objectName;
    for (const CZrDockWindowEntry& dock : docks) {
        if (dock.name == objectName) {
            m_widget = dock.widget;
            if (dock.widget)
                m_name = dock.widget->windowTitle();
            return;
        }
    }
}

void CZrUIDockableWindowImpl::RefreshVisibleFromWidget()
{
    if (m_widget)
        SetVisible(m_widget->isVisible());
}

void CZrUIDockableWindowImpl::ApplyToWidget() const
{
    // The guarded pointer reads null once Qt has destroyed the widget, so a record without a dock
    // is skipped here.
    if (!m_widget)
        return;
    m_widget->setVisible(m_visible);
    // Only the four area bits mean anything to Qt, so the default 31 is cut to 15. The stored
    // orientation is not applied to the widget.
    if (auto* dock = qobject_cast<QDockWidget*>(m_widget.data()))
        dock->setAllowedAreas(Qt::DockWidgetAreas(m_available & 15));
}

void CZrUIDockableWindowImpl::WriteXml(UIXmlNode& parent) const
{
    UIXmlNode& window = parent.AppendChild(QStringLiteral("window"));
    window.SetAttribute(QStringLiteral("object_name"), m_objectName);
    window.SetAttribute(QStringLiteral("name"), m_name);
    window.SetAttribute(QStringLiteral("available_orientations"), QString::number(m_available));
    window.SetAttribute(QStringLiteral("orientation"), QString::number(m_orientation));
    window.SetAttribute(QStringLiteral("dockable"), Flag(m_dockable));
    window.SetAttribute(QStringLiteral("visible"), Flag(m_visible));
}

void CZrUIDockableWindowImpl::ReadXml(const UIXmlNode& element, const QString& objectName,
                                      const std::vector<CZrDockWindowEntry>& docks)
{
    // Binding comes first because it sets the name from the dock's title; a name stored in the
    // element then replaces it.
    BindToDockWidget(objectName, docks);
    if (element.HasAttribute(QStringLiteral("name")))
        m_name = element.Attribute(QStringLiteral("name"));
    if (element.HasAttribute(QStringLiteral("available_orientations")))
        m_available = DecimalAttribute(element, QStringLiteral("available_orientations"));
    // The available set must be read before this, since SetOrientation checks against it. With 3
    // available, a stored 4 is refused and a new record stays at 16.
    if (element.HasAttribute(QStringLiteral("orientation")))
        SetOrientation(DecimalAttribute(element, QStringLiteral("orientation")));
    // Only a value that parses to 1 turns a flag on; any other number or text turns it off.
    m_dockable = DecimalAttribute(element, QStringLiteral("dockable")) == 1;
    SetVisible(DecimalAttribute(element, QStringLiteral("visible")) == 1);
}

bool CZrUIDockableWindowImpl::WriteDifferences(UIXmlNode& change, const CZrUIDockableWindowImpl& base) const
{
    bool any = false;
    // Writes one attribute and notes that something differed, so the result is true exactly when
    // the change node received a value.
    auto set = [&](const char* name, const QString& value) {
        change.SetAttribute(QLatin1String(name), value);
        any = true;
    };
    if (m_name != base.m_name)
        set("name", m_name);
    if (m_available != base.m_available)
        set("available_orientations", QString::number(m_available));
    if (m_orientation != base.m_orientation)
        set("orientation", QString::number(m_orientation));
    if (m_dockable != base.m_dockable)
        set("dockable", Flag(m_dockable));
    if (m_visible != base.m_visible)
        set("visible", Flag(m_visible));
    return any;
}

void CZrUIDockableWindowImpl::ApplyChanges(const UIXmlNode& change)
{
    // Each value is replaced only if the change carries it, the counterpart of WriteDifferences
    // leaving out equal values.
    if (change.HasAttribute(QStringLiteral("name")))
        m_name = change.Attribute(QStringLiteral("name"));
    if (change.HasAttribute(QStringLiteral("available_orientations")))
        m_available = DecimalAttribute(change, QStringLiteral("available_orientations"));
    // A change is taken as it stands, even an orientation outside the available set.
    if (change.HasAttribute(QStringLiteral("orientation")))
        m_orientation = DecimalAttribute(change, QStringLiteral("orientation"));
    if (change.HasAttribute(QStringLiteral("dockable")))
        m_dockable = DecimalAttribute(change, QStringLiteral("dockable")) == 1;
    if (change.HasAttribute(QStringLiteral("visible")))
        m_visible = DecimalAttribute(change, QStringLiteral("visible")) == 1;
}

// ---------------------------------------------------------------------------

CZrUIDockableWindow* CZrUIDockableWindowCollectionImpl::GetItem(unsigned index) const
{
    return index < m_records.size() ? m_records[index].get() : nullptr;
}

std::vector<CZrDockWindowEntry> CZrUIDockableWindowCollectionImpl::LiveDocks() const
{
    // Calling an empty std::function throws, so a collection without a main window answers with an
    // empty list instead.
    return m_docks ? m_docks() : std::vector<CZrDockWindowEntry>{};
}

void CZrUIDockableWindowCollectionImpl::RefreshVisibleFromWidgets()
{
    for (const auto& record : m_records)
        record->RefreshVisibleFromWidget();
}

CZrUIDockableWindowImpl* CZrUIDockableWindowCollectionImpl::FindByObjectName(const QString& objectName) const
{
    for (const auto& record : m_records)
        if (record->GetObjectName().toQString() == objectName)
            return record.get();
    return nullptr;
}

// A known record only gets its widget, so loaded values survive until ApplyToWidgets shows them. A
// dock without a record gets one made from its present state. Records whose dock is not listed
// stay in place.
void CZrUIDockableWindowCollectionImpl::SyncWithMainWindow()
{
    if (!m_docks)
        return;
    for (const CZrDockWindowEntry& dock : m_docks()) {
        if (CZrUIDockableWindowImpl* record = FindByObjectName(dock.name))
            record->Bind(dock.widget);
        else
            m_records.push_back(std::make_unique<CZrUIDockableWindowImpl>(dock));
    }
}

void CZrUIDockableWindowCollectionImpl::ApplyToWidgets() const
{
    for (const auto& record : m_records)
        record->ApplyToWidget();
}

bool CZrUIDockableWindowCollectionImpl::Save(UIXmlNode& node) const
{
    for (const auto& record : m_records)
        record->WriteXml(node);
    return true;
}

// Loaded records are appended to those already held; nothing is cleared first. A missing element
// or one without windows counts as success.
bool CZrUIDockableWindowCollectionImpl::Load(const UIXmlNode* element)
{
    if (!element)
        return true;
    const auto windows = element->ChildElements(QStringLiteral("window"));
    if (windows.empty())
        return true;
    // Asked for only when there is a window to read, so an empty element does not cost a walk
    // through the main window.
    const std::vector<CZrDockWindowEntry> docks = LiveDocks();
    for (const UIXmlNode* window : windows) {
        const QString objectName = window->Attribute(QStringLiteral("object_name"));
        auto record = std::make_unique<CZrUIDockableWindowImpl>(objectName, docks);
        record->ReadXml(*window, objectName, docks);
        m_records.push_back(std::move(record));
    }
    return true;
}

bool CZrUIDockableWindowCollectionImpl::SaveChanges(UIXmlNode& node,
                                                    const CZrUIDockableWindowCollectionImpl& base) const
{
    // Starts with every base record; each one matched below is taken out, and what is left was
    // removed. With base A and B and present B and C, B is compared, C is added and A is removed.
    std::vector<const CZrUIDockableWindowImpl*> unmatched;
    for (const auto& record : base.m_records)
        unmatched.push_back(record.get());
    for (const auto& record : m_records) {
        const QString objectName = record->GetObjectName().toQString();
        const CZrUIDockableWindowImpl* baseRecord = base.FindByObjectName(objectName);
        if (baseRecord) {
            // Built apart from the tree and appended only if a value differs, so an unchanged
            // window leaves no node behind.
            UIXmlNode changed(QStringLiteral("changed"));
            changed.SetAttribute(QStringLiteral("objectname"), objectName);
            if (record->WriteDifferences(changed, *baseRecord))
                node.AppendChild(std::move(changed));
            unmatched.erase(std::find(unmatched.begin(), unmatched.end(), baseRecord));
            continue;
        }
        UIXmlNode& added = node.AppendChild(QStringLiteral("added"));
        added.SetAttribute(QStringLiteral("objectname"), objectName);
        record->WriteXml(added);
    }
    for (const CZrUIDockableWindowImpl* record : unmatched)
        node.AppendChild(QStringLiteral("removed"))
            .SetAttribute(QStringLiteral("objectname"), record->GetObjectName().toQString());
    // Counts all children, so one that was in the node before the call also makes the result true.
    return node.ChildCount() > 0;
}

void CZrUIDockableWindowCollectionImpl::LoadChanges(const UIXmlNode* element)
{
    if (!element)
        return;
    // Removals run first and additions last. A name that is both removed and added thus ends with
    // the new record, and the changes reach only records that were there before.
    for (const UIXmlNode* removed : element->ChildElements(QStringLiteral("removed"))) {
        const QString objectName = removed->Attribute(QStringLiteral("objectname"));
        const auto it = std::find_if(m_records.begin(), m_records.end(), [&](const auto& record) {
            return record->GetObjectName().toQString() == objectName;
        });
        // The collection owns its records, so erasing destroys this one, and a pointer got earlier
        // from GetItem must not be used afterwards.
        if (it != m_records.end())
            m_records.erase(it);
    }
    for (const UIXmlNode* changed : element->ChildElements(QStringLiteral("changed")))
        if (CZrUIDockableWindowImpl* record = FindByObjectName(changed->Attribute(QStringLiteral("objectname"))))
            record->ApplyChanges(*changed);
    const auto addedWindows = element->ChildElements(QStringLiteral("added"));
    if (addedWindows.empty())
        return;
    const std::vector<CZrDockWindowEntry> docks = LiveDocks();
    for (const UIXmlNode* added : addedWindows) {
        const QString objectName = added->Attribute(QStringLiteral("objectname"));
        auto record = std::make_unique<CZrUIDockableWindowImpl>(objectName, docks);
        // An added entry without a window element still makes a record, with the default values
        // and the title of its dock if one matches.
        if (const UIXmlNode* window = added->FirstChild(QStringLiteral("window")))
            record->ReadXml(*window, objectName, docks);
        m_records.push_back(std::move(record));
    }
}

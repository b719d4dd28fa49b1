// Tool-bar records of a group's change set: what turns the base group's tool
// bars and their buttons into the current ones, so that a user's tool-bar
// edits can be carried into a new release of the file.
#include "customisation/CZrUIToolbarItemImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/UIXmlNode.h"

#include <algorithm>
#include <map>

namespace {
QString ToolbarBoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Definitions are compared by id, not by address, so the base item and the current one may each
// hold their own definition object and still count as equal. No definition gives an empty string.
QString DefinitionIdOf(const CZrUIItemDefinitionImpl* definition)
{
    return definition ? Q(definition->GetId()) : QString();
}
} // namespace

// Only what differs from base goes into element, and the result says whether anything was written,
// which lets the collection drop a record with nothing in it. Name and definition are compared for
// tool bars and buttons alike, the rest for a tool bar only.
bool CZrUIToolbarItemImpl::WriteChanges(UIXmlNode& element, const CZrUIToolbarItemImpl& base, bool topLevel) const
{
    bool any = false;
    // Going through this lambda keeps any in step with the element; an attribute set directly
    // would be lost if it were the only difference.
    auto set = [&](const char* name, const QString& value) {
        element.SetAttribute(QString::fromLatin1(name), value);
        any = true;
    };
    if (m_name.compare(base.m_name) != 0)
        set("name", Q(m_name));
    if (DefinitionIdOf(m_definition) != DefinitionIdOf(base.m_definition))
        set("definition_ref", DefinitionIdOf(m_definition));
    if (!topLevel)
        return any;
    if (m_onByDefault != base.m_onByDefault)
        set("on_by_default", ToolbarBoolText(m_onByDefault));
    if (m_movable != base.m_movable)
        set("movable", ToolbarBoolText(m_movable));
    // Each inner pair is the current value, then the base's. With rows 2 now and 1 in the base,
    // rows is written as 2; with dock_row 0 in both, nothing is written.
    const std::pair<const char*, std::pair<int, int>> numbers[] = {{"orientation", {m_orientation, base.m_orientation}},
                                                                   {"def_x_location", {m_defX, base.m_defX}},
                                                                   {"def_y_location", {m_defY, base.m_defY}},
                                                                   {"rows", {m_rows, base.m_rows}},
                                                                   {"dock_row", {m_dockRow, base.m_dockRow}},
                                                                   {"dock_column", {m_dockColumn, base.m_dockColumn}}};
    for (const auto& [name, values] : numbers)
        if (values.first != values.second)
            set(name, QString::number(values.first));
    if (m_subItems.GetCount() > 0 && m_subItems.WriteChanges(element, base.m_subItems, false))
        any = true;
    return any;
}

// Lays one changed record over the item. An attribute the record lacks leaves its field as it is,
// since WriteChanges names only what differs.
void CZrUIToolbarItemImpl::ReadChanges(const UIXmlNode& element, bool topLevel)
{
    if (element.HasAttribute(QStringLiteral("name")))
        m_name = CZrString(element.Attribute(QStringLiteral("name")));
    if (element.HasAttribute(QStringLiteral("definition_ref"))) {
        const CZrString id(element.Attribute(QStringLiteral("definition_ref")));
        // A group being upgraded is not held by the root yet: its own definitions come first.
        CZrUIItemDefinition* definition = m_group ? m_group->Definitions().Find(id) : nullptr;
        if (!definition && m_root)
            definition = m_root->FindDefinition(CZrString(), id);
        // An id found neither in the group nor through the root clears the definition the item
        // had.
        SetDefinition(definition);
    }
    if (!topLevel)
        return;
    // Only the word true switches this on, while for movable below only the word false switches it
    // off; any other text gives off here and movable there.
    if (element.HasAttribute(QStringLiteral("on_by_default")))
        m_onByDefault = element.Attribute(QStringLiteral("on_by_default")) == QLatin1String("true");
    if (element.HasAttribute(QStringLiteral("movable")))
        m_movable = element.Attribute(QStringLiteral("movable")) != QLatin1String("false");
    // As the group file is read: an orientation that is no number, or 0, leaves the tool bar's own.
    if (const int orientation = ToInt(element.Attribute(QStringLiteral("orientation"))); orientation != 0)
        m_orientation = orientation;
    const std::pair<const char*, int*> numbers[] = {{"def_x_location", &m_defX},
                                                    {"def_y_location", &m_defY},
                                                    {"rows", &m_rows},
                                                    {"dock_row", &m_dockRow},
                                                    {"dock_column", &m_dockColumn}};
    for (const auto& [name, field] : numbers)
        if (element.HasAttribute(QString::fromLatin1(name)))
            *field = ToInt(element.Attribute(QString::fromLatin1(name)));
    m_subItems.ReadChanges(&element, false);
}

// Turns the difference from base into added, changed, moved and removed records. From base [A, B,
// C] to [C, A, D]: C was at 2 and is moved to 0, A was at 0 and is moved to 1, D is added at 2,
// and B, matched by nothing, is removed.
bool CZrUIToolbarItemCollectionImpl::WriteChanges(UIXmlNode& parent, const CZrUIToolbarItemCollectionImpl& base,
                                                  bool topLevel) const
{
    std::vector<CZrUIToolbarItemImpl*> unmatched = base.m_items;
    auto match = [&](CZrUIToolbarItemImpl* item) {
        if (const auto it = std::find(unmatched.begin(), unmatched.end(), item); it != unmatched.end())
            unmatched.erase(it);
    };
    bool any = false;
    for (unsigned i = 0; i < m_items.size(); ++i) {
        const CZrUIToolbarItemImpl* item = m_items[i];
        if (item->IsSeparator()) {
            // Separators are matched by position, not by UID. From [A, separator, B] to [A, B,
            // separator], the one at 2 meets B in the base and is added anew, while the base's own
            // separator stays unmatched.
            CZrUIToolbarItemImpl* baseItem = base.ItemAt(i);
            if (baseItem && baseItem->IsSeparator())
                match(baseItem);
            else {
                parent.AppendChild(QStringLiteral("added")).SetAttribute(QStringLiteral("index"), QString::number(i));
                any = true;
            }
            continue;
        }
        CZrUIToolbarItemImpl* baseItem = base.FindItem(item->GetUid());
        if (!baseItem) {
            UIXmlNode& added = parent.AppendChild(QStringLiteral("added"));
            // ReadChanges tells a button from a separator by this UID on the record itself; the
            // item's full data goes into a child element.
            added.SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
            added.SetAttribute(QStringLiteral("index"), QString::number(i));
            item->Write(added, topLevel);
            any = true;
            continue;
        }
        match(baseItem);
        UIXmlNode changed(QStringLiteral("changed"));
        changed.SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
        if (item->WriteChanges(changed, *baseItem, topLevel)) {
            parent.AppendChild(std::move(changed));
            any = true;
        }
        // Positions are compared with the base list as it stood, with no allowance for items gone
        // from in front: from [A, B] to [B], B gets a moved record to 0 although only A was
        // removed.
        if (base.IndexOf(baseItem) != int(i)) {
            UIXmlNode& moved = parent.AppendChild(QStringLiteral("moved"));
            moved.SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
            moved.SetAttribute(QStringLiteral("new_index"), QString::number(i));
            any = true;
        }
    }
    for (const CZrUIToolbarItemImpl* item : unmatched) {
        parent.AppendChild(QStringLiteral("removed")).SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
        any = true;
    }
    return any;
}

// Removals and attribute changes are applied at once; additions and moves are gathered in notes
// and placed together at the end, lowest position first, because an insertion shifts what stands
// behind it. With B removed from [A, B, C], C to 0, A to 1 and D added at 2, the list goes from
// [A, C] to [C, A] and then [C, A, D].
void CZrUIToolbarItemCollectionImpl::ReadChanges(const UIXmlNode* parent, bool topLevel)
{
    if (!parent)
        return;
    auto release = [&](CZrUIToolbarItemImpl* item) {
        if (m_root)
            m_root->ReleaseToolbarItem(item);
        else
            delete item;
    };
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("removed")))
        if (CZrUIToolbarItemImpl* item = FindItem(CZrString(record->Attribute(QStringLiteral("UID")))))
            if (Remove(item) && !item->IsExternallyOwned())
                release(item);
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("changed")))
        if (CZrUIToolbarItemImpl* item = FindItem(CZrString(record->Attribute(QStringLiteral("UID")))))
            item->ReadChanges(*record, topLevel);
    // Position to item; a later record for a position replaces the earlier.
    std::map<int, std::pair<CZrUIToolbarItemImpl*, bool>> notes;
    auto note = [&](int position, CZrUIToolbarItemImpl* item, bool added) {
        // Two records can claim one position. An added item that loses it is in no list and has to
        // be released here; a moved one is still in m_items and stays where it was.
        const auto it = notes.find(position);
        if (it != notes.end() && it->second.second)
            release(it->second.first); // an added item nothing will hold
        notes[position] = {item, added};
    };
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("added"))) {
        auto* item = m_root ? static_cast<CZrUIToolbarItemImpl*>(m_root->CreateToolbarItem(0, CZrString()))
                            : new CZrUIToolbarItemImpl(nullptr);
        const QString uid = record->Attribute(QStringLiteral("UID"));
        if (uid.isEmpty())
            item->MakeSeparator();
        else {
            item->SetGroup(m_group);
            if (const UIXmlNode* element = record->FirstChild(QStringLiteral("toolbar")))
                item->Read(*element, m_group, topLevel);
        }
        note(ToInt(record->Attribute(QStringLiteral("index"))), item, true);
    }
    // A move of an item this list does not hold is ignored, as the records may be applied to a
    // list other than the one they were made against.
    for (const UIXmlNode* record : parent->ChildElements(QStringLiteral("moved")))
        if (CZrUIToolbarItemImpl* item = FindItem(CZrString(record->Attribute(QStringLiteral("UID")))))
            note(ToInt(record->Attribute(QStringLiteral("new_index"))), item, false);
    for (const auto& [position, entry] : notes) {
        CZrUIToolbarItemImpl* item = entry.first;
        if (const auto it = std::find(m_items.begin(), m_items.end(), item); it != m_items.end())
            m_items.erase(it);
        // A position below 0 or past the end puts the item last instead of losing it.
        if (position < 0 || position >= int(m_items.size()))
            m_items.push_back(item);
        else
            m_items.insert(m_items.begin() + position, item);
    }
}

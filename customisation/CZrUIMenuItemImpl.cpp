/*
 * Keeps menu items with their nested lists, and turns them into XML and back in two forms: the
 * whole tree, or only the changes against a base tree. An item handles its own attributes while
 * its list handles membership and order, and the two call each other down the tree in both forms.
 * Lists hold plain pointers, so an item taken out with Remove is still alive and the caller has to
 * release it. A foreign menu format is imported in two steps: ImportForeignPopMenu leaves
 * placeholders for referenced menus, and ResolveReferences later fills them from a collection that
 * holds the targets.
 */
#include "customisation/CZrUIMenuItemImpl.h"
#include "customisation/UIText.h"

#include "customisation/CZrUIGroupImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/UIXmlNode.h"

#include <algorithm>
#include <map>

// Compares the lists as bags of names: an entry of `list` cancels one equal entry in a copy of
// `base`, and what is left of the copy is recorded as removed. With list {A, B, B} and base {A,
// C}, A cancels, B is added twice and C is removed. Order is not recorded, so a list that is only
// rearranged gives false.
bool WriteStringListChanges(UIXmlNode& element, const std::vector<CZrString>& list, const std::vector<CZrString>& base)
{
    std::vector<CZrString> left = base;
    bool any = false;
    for (const CZrString& entry : list) {
        const auto it =
            std::find_if(left.begin(), left.end(), [&](const CZrString& other) { return other.compare(entry) == 0; });
        if (it != left.end())
            left.erase(it);
        else if (std::none_of(base.begin(), base.end(),
                              [&](const CZrString& other) { return other.compare(entry) == 0; })) {
            // A name the base holds is never "added", however often the list repeats it.
            element.AppendChild(QStringLiteral("added")).SetAttribute(QStringLiteral("value"), Q(entry));
            any = true;
        }
    }
    for (const CZrString& entry : left) {
        element.AppendChild(QStringLiteral("removed")).SetAttribute(QStringLiteral("value"), Q(entry));
        any = true;
    }
    return any;
}

// Takes out one entry for one removal record, then appends the additions, so the entries that stay
// keep their order and new names come last. A removal whose name is not in the list is passed
// over, and a null `element` means no changes.
void ReadStringListChanges(const UIXmlNode* element, std::vector<CZrString>& list)
{
    if (!element)
        return;
    for (const UIXmlNode* removed : element->ChildElements(QStringLiteral("removed"))) {
        const CZrString value(removed->Attribute(QStringLiteral("value")));
        const auto it =
            std::find_if(list.begin(), list.end(), [&](const CZrString& other) { return other.compare(value) == 0; });
        if (it != list.end())
            list.erase(it);
    }
    for (const UIXmlNode* added : element->ChildElements(QStringLiteral("added")))
        list.push_back(CZrString(added->Attribute(QStringLiteral("value"))));
}

// ---------------------------------------------------------------------------

CZrUIMenuItemImpl::CZrUIMenuItemImpl(CZrUIImpl* root, int kind, const CZrString& objectName,
                                     const CZrString& commandName, const CZrString& uid, bool externallyOwned)
    : CZrUIDefinedItemImpl(root, externallyOwned), m_kind(kind), m_objectName(objectName), m_commandName(commandName)
{
    // m_uid is inherited, so the initialiser list above cannot set it.
    m_uid = uid;
    // Every context menu has a uid from the start.
    if (kind != 0 && m_uid.isEmpty())
        m_uid = CZrUIImpl::MakeUniqueId();
}

CZrUIMenuItemImpl::CZrUIMenuItemImpl(const CZrUIMenuItemImpl& other)
    : CZrUIDefinedItemImpl(other), m_reserved(other.m_reserved), m_label(other.m_label), m_kind(other.m_kind),
      m_objectName(other.m_objectName), m_commandName(other.m_commandName), m_aliases(other.m_aliases),
      m_reference(other.m_reference)
{}

void CZrUIMenuItemImpl::AddAlias(const CZrString& alias)
{
    if (!alias.isEmpty())
        m_aliases.push_back(alias);
}

// Reaches the whole subtree, because each entry does the same for its own entries.
void CZrUIMenuItemImpl::DropDefinitions()
{
    SetDefinition(nullptr);
    for (CZrUIMenuItemImpl* sub : m_subItems.Items())
        sub->DropDefinitions();
}

// Being a separator is not stored: IsSeparator derives it from a missing definition and an empty
// label, so both have to go. The uid and the entries are left as they are.
void CZrUIMenuItemImpl::MakeSeparator()
{
    SetDefinition(nullptr);
    m_label = CZrString();
}

// Takes over what the other item shows but keeps this item's own uid, aliases and reference. The
// copied entries are appended to those already here, not put in their place.
void CZrUIMenuItemImpl::CopyFrom(const CZrUIMenuItemImpl& other)
{
    m_subItems.AppendCopies(other.m_subItems);
    m_definition = other.m_definition;
    m_reserved = other.m_reserved;
    m_label = other.m_label;
    m_kind = other.m_kind;
    m_objectName = other.m_objectName;
    m_commandName = other.m_commandName;
    m_obsolete = other.m_obsolete;
}

// Fills each entry that refers to a menu by uid with the content of that menu, which is then taken
// out of `collection` and destroyed through the root. The collection shrinks on the way, so a
// caller must not hold iterators into it. A target can be used once: a second reference to the
// same uid finds nothing and stays an unfilled placeholder.
void CZrUIMenuItemImpl::ResolveReferences(CZrUIMenuItemCollectionImpl& collection)
{
    for (unsigned i = 0; i < m_subItems.GetCount(); ++i) {
        CZrUIMenuItemImpl* sub = m_subItems.ItemAt(i);
        if (sub->m_reference.isEmpty())
            continue;
        if (CZrUIMenuItemImpl* target = collection.FindItem(sub->m_reference)) {
            sub->CopyFrom(*target);
            collection.Remove(target);
            // The copy holds everything the target showed; nothing refers to it any more.
            m_root->ReleaseMenuItem(target);
        }
        // Runs after the copy because the entries just copied can carry references of their own.
        sub->ResolveReferences(collection);
    }
}

// An externally owned item leaves no element and gives false, and its entries are skipped with it.
// The object and command names are not written as attributes; Read gets the object name back from
// an alias.
bool CZrUIMenuItemImpl::Write(UIXmlNode& parent) const
{
    if (m_externallyOwned)
        return false;
    UIXmlNode& element = parent.AppendChild(QStringLiteral("menu"));
    if (!m_uid.isEmpty())
        element.SetAttribute(QStringLiteral("UID"), Q(m_uid));
    element.SetAttribute(QStringLiteral("name"), Q(m_label));
    element.SetAttribute(QStringLiteral("definition_ref"), m_definition ? Q(m_definition->GetId()) : QString());
    // Kind 0 is left out, and Read takes a missing type as 0.
    if (m_kind != 0)
        element.SetAttribute(QStringLiteral("type"), QString::number(m_kind));
    WriteObsoleteMark(element);
    if (!m_aliases.empty()) {
        UIXmlNode& aliases = element.AppendChild(QStringLiteral("aliases"));
        for (const CZrString& alias : m_aliases)
            aliases.AppendChild(QStringLiteral("alias")).SetAttribute(QStringLiteral("Alias"), Q(alias));
    }
    m_subItems.WriteAll(element);
    return true;
}

// The definition is looked up in `group` only, so without a group the item ends up with none.
// Definitions therefore have to be in the group before its menus are read. Aliases are appended to
// those the item already has.
bool CZrUIMenuItemImpl::Read(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("UID")));
    CZrUIItemDefinitionImpl* definition = nullptr;
    if (group)
        definition = group->Definitions().Find(CZrString(element.Attribute(QStringLiteral("definition_ref"))));
    SetDefinition(definition);
    m_kind = element.HasAttribute(QStringLiteral("type")) ? ToInt(element.Attribute(QStringLiteral("type"))) : 0;
    m_label = CZrString(element.Attribute(QStringLiteral("name")));
    if (const UIXmlNode* aliases = element.FirstChild(QStringLiteral("aliases")))
        for (const UIXmlNode* alias : aliases->ChildElements(QStringLiteral("alias"))) {
            const QString text = alias->Attribute(QStringLiteral("Alias"));
            m_aliases.push_back(CZrString(text));
            if (group)
                group->RegisterMenuAlias(CZrString(text), this);
            // An alias such as OBJECT_LINE has its first underscore at 6; the six characters
            // before it match, so the object name becomes LINE. Only the first underscore splits,
            // so OBJECT_A_B gives A_B.
            const int underscore = text.indexOf(QLatin1Char('_'));
            if (underscore > 0 && text.left(underscore) == QLatin1String("OBJECT"))
                m_objectName = CZrString(text.mid(underscore + 1));
        }
    ReadObsoleteMark(element);
    m_subItems.ReadAll(&element, group);
    return true;
}

// Writes only the attributes that differ from `base`, so a missing attribute tells ReadChanges to
// leave the value alone. The result says whether anything was recorded, and the list drops the
// element when it is false.
bool CZrUIMenuItemImpl::WriteChanges(UIXmlNode& element, const CZrUIMenuItemImpl& base) const
{
    bool any = false;
    if (m_label.compare(base.m_label) != 0) {
        element.SetAttribute(QStringLiteral("name"), Q(m_label));
        any = true;
    }
    // Ids are compared, not pointers, so two definition objects with the same id count as equal.
    // An item without a definition counts as having an empty id.
    const CZrString ownId = m_definition ? m_definition->GetId() : CZrString();
    const CZrString baseId = base.m_definition ? base.m_definition->GetId() : CZrString();
    if (ownId.compare(baseId) != 0) {
        element.SetAttribute(QStringLiteral("definition_ref"), Q(ownId));
        any = true;
    }
    if (m_kind != base.m_kind) {
        element.SetAttribute(QStringLiteral("type"), QString::number(m_kind));
        any = true;
    }
    if (!m_aliases.empty()) {
        // Built apart from `element`, so that no empty aliases node is left behind when the two
        // lists agree.
        UIXmlNode aliases(QStringLiteral("aliases"));
        if (WriteStringListChanges(aliases, m_aliases, base.m_aliases)) {
            element.AppendChild(std::move(aliases));
            any = true;
        }
    }
    if (m_subItems.GetCount() > 0 && m_subItems.WriteChanges(element, base.m_subItems))
        any = true;
    return any;
}

// Tests whether an attribute is present, not whether it is empty: an empty name is a real change
// that clears the label, while a missing one keeps it.
void CZrUIMenuItemImpl::ReadChanges(const UIXmlNode& element)
{
    if (element.HasAttribute(QStringLiteral("name")))
        m_label = CZrString(element.Attribute(QStringLiteral("name")));
    if (element.HasAttribute(QStringLiteral("definition_ref"))) {
        // The item's own group first: a group being upgraded is not among the root's.
        const CZrString id(element.Attribute(QStringLiteral("definition_ref")));
        CZrUIItemDefinition* definition = m_group ? m_group->Definitions().Find(id) : nullptr;
        SetDefinition(definition ? definition : m_root->FindDefinition(CZrString(), id));
    }
    if (element.HasAttribute(QStringLiteral("type")))
        m_kind = ToInt(element.Attribute(QStringLiteral("type")));
    ReadStringListChanges(element.FirstChild(QStringLiteral("aliases")), m_aliases);
    m_subItems.ReadChanges(&element);
}

// Takes the children in document order and passes over names it does not know. The menus that
// PopMenuRef children point to are not looked up here, since ResolveReferences does that.
void CZrUIMenuItemImpl::ImportForeignPopMenu(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    m_uid = CZrString(element.Attribute(QStringLiteral("UID")));
    for (const auto& child : element.Children()) {
        const QString& name = child->Name();
        if (name == QLatin1String("Alias")) {
            AddAlias(CZrString(child->Text()));
            if (group)
                group->RegisterMenuAlias(CZrString(child->Text()), this);
        } else if (name == QLatin1String("Name"))
            m_label = CZrString(child->Text());
        else if (name == QLatin1String("PopMenuItem")) {
            // No list holds the item until Add, so an entry whose import fails has to be deleted
            // here.
            auto* item = new CZrUIMenuItemImpl(m_root, 0, CZrString(), CZrString(), CZrString());
            if (item->ImportForeignItem(*child, group))
                m_subItems.Add(item);
            else
                delete item;
        } else if (name == QLatin1String("PopMenuRef")) {
            // A placeholder with a uid of its own and the target's uid as its reference. Until it
            // is resolved it has no label and no definition, so IsSeparator is true for it and Add
            // gives it no generated uid.
            auto* item = new CZrUIMenuItemImpl(m_root, 0, CZrString(), CZrString(), CZrString());
            item->SetUid(CZrString(child->Attribute(QStringLiteral("UID"))));
            item->SetReference(CZrString(child->Attribute(QStringLiteral("pUID"))));
            m_subItems.Add(item);
        }
    }
}

bool CZrUIMenuItemImpl::ImportForeignItem(const UIXmlNode& element, CZrUIGroupImpl* group)
{
    return ImportForeignEntry(element, group, QStringLiteral("NameRef"), m_label);
}

// ---------------------------------------------------------------------------

CZrUIMenuItemCollectionImpl::CZrUIMenuItemCollectionImpl(CZrUIImpl* root)
    : CZrUIItemListImpl(root, CZrUIGroupImpl::MenuItemCounter)
{}

CZrUIMenuItemCollectionImpl::CZrUIMenuItemCollectionImpl(const CZrUIMenuItemCollectionImpl& other)
    : CZrUIItemListImpl(other.m_root, CZrUIGroupImpl::MenuItemCounter)
{
    for (const CZrUIMenuItemImpl* item : other.m_items)
        m_items.push_back(new CZrUIMenuItemImpl(*item));
}

// Externally owned items are left to their maker. The others are let go of through the root where
// there is one, so the root must still exist at this point.
CZrUIMenuItemCollectionImpl::~CZrUIMenuItemCollectionImpl()
{
    ReleaseOwnedItems([this](CZrUIMenuItemImpl* item) { ReleaseItem(item); });
}

void CZrUIMenuItemCollectionImpl::ReleaseItem(CZrUIMenuItemImpl* item)
{
    if (m_root)
        m_root->ReleaseMenuItem(item);
    else
        delete item;
}

// A null `after` puts the item first. An `after` that is not in the list leaves the list unchanged
// and gives false. The item's group is not touched, whereas Add supplies the list's group to an
// item that has none.
bool CZrUIMenuItemCollectionImpl::InsertAfter(CZrUIMenuItem* after, CZrUIMenuItem* item)
{
    auto* impl = static_cast<CZrUIMenuItemImpl*>(item);
    if (!impl)
        return false;
    if (!after)
        return PlaceAfter(nullptr, impl);
    const bool inserted = PlaceAfter(after, impl);
    if (m_managed && !impl->IsSeparator() && impl->GetUid().isEmpty())
        EnsureUid(impl);
    return inserted;
}

bool CZrUIMenuItemCollectionImpl::Add(CZrUIMenuItem* item)
{
    auto* impl = static_cast<CZrUIMenuItemImpl*>(item);
    if (!impl)
        return false;
    Append(impl);
    return true;
}

// The list is changed first, so an item that is not in it gives false and stays on its workspaces.
// The item itself is not destroyed.
bool CZrUIMenuItemCollectionImpl::Remove(CZrUIMenuItem* item)
{
    if (!TakeOut(item))
        return false;
    if (m_managed && m_root)
        m_root->RemoveMenuFromWorkspaces(static_cast<CZrUIMenuItemImpl*>(item));
    return true;
}

void CZrUIMenuItemCollectionImpl::Clear(bool release)
{
    Empty(release, [this](CZrUIMenuItemImpl* item) { ReleaseItem(item); });
}

// Matches the label, not the uid; the first of several equal labels wins.
CZrUIMenuItemImpl* CZrUIMenuItemCollectionImpl::FindItemById(const CZrString& label) const
{
    for (CZrUIMenuItemImpl* item : m_items)
        if (item->GetLabel().compare(label) == 0)
            return item;
    return nullptr;
}

// Gives the first item of the wanted kind. Kind 5 must also match the object name and kind 6 the
// command name, both without regard to case; for other kinds the two names are ignored. So kind 5
// with "line" finds an item of that kind whose object is LINE.
CZrUIMenuItemImpl* CZrUIMenuItemCollectionImpl::FindContextMenu(int kind, const CZrString& objectName,
                                                                const CZrString& commandName) const
{
    // Without its name a search for kind 5 or 6 has nothing to match, and an empty name must not
    // find an item whose own name is empty.
    if ((kind == 5 && objectName.isEmpty()) || (kind == 6 && commandName.isEmpty()))
        return nullptr;
    for (CZrUIMenuItemImpl* item : m_items) {
        if (item->GetKind() != kind)
            continue;
        if (kind == 5 && !item->GetContextObject().equalNoCase(objectName))
            continue;
        if (kind == 6 && !item->GetContextCommand().equalNoCase(commandName))
            continue;
        return item;
    }
    return nullptr;
}

// Bypasses Append, so the copies get no generated uid and no group here. Once something was copied
// the list is no longer managed: later additions get no uid, and Remove leaves the workspaces
// alone.
void CZrUIMenuItemCollectionImpl::AppendCopies(const CZrUIMenuItemCollectionImpl& other)
{
    for (const CZrUIMenuItemImpl* item : other.m_items)
        m_items.push_back(new CZrUIMenuItemImpl(*item));
    if (!other.m_items.empty())
        m_managed = false;
}

bool CZrUIMenuItemCollectionImpl::WriteAll(UIXmlNode& parent) const
{
    for (const CZrUIMenuItemImpl* item : m_items)
        item->Write(parent);
    return true;
}

// A null `parent` counts as an empty list. The group is set before Read, so the item has it while
// its content is read.
bool CZrUIMenuItemCollectionImpl::ReadAll(const UIXmlNode* parent, CZrUIGroupImpl* group)
{
    if (!parent)
        return true;
    for (const UIXmlNode* element : parent->ChildElements(QStringLiteral("menu"))) {
        auto* item = static_cast<CZrUIMenuItemImpl*>(m_root->CreateMenuItem(0, CZrString(), CZrString(), CZrString()));
        item->SetGroup(group);
        item->Read(*element, group);
        // The obsolete mark is known only after reading, so such an item is made, read and then
        // released without entering the list.
        if (item->IsObsolete() || !Add(item))
            m_root->ReleaseMenuItem(item);
    }
    return true;
}

// Matches items by uid and separators by position. With base A, B, C and list B, A, D it records B
// moved to 0, A moved to 1, D added at 2 and C removed.
bool CZrUIMenuItemCollectionImpl::WriteChanges(UIXmlNode& parent, const CZrUIMenuItemCollectionImpl& base) const
{
    // Starts with everything in the base and loses each item that finds its partner; what remains
    // at the end is recorded as removed.
    std::vector<CZrUIMenuItemImpl*> unmatched = base.m_items;
    bool any = false;
    for (int i = 0; i < int(m_items.size()); ++i) {
        const CZrUIMenuItemImpl* item = m_items[i];
        if (item->IsSeparator()) {
            // A separator has no uid to search by, so it counts as unchanged only if the base has
            // one at the same index. ItemAt gives null past the end of a shorter base.
            CZrUIMenuItemImpl* baseItem = base.ItemAt(unsigned(i));
            if (baseItem && baseItem->IsSeparator()) {
                const auto it = std::find(unmatched.begin(), unmatched.end(), baseItem);
                if (it != unmatched.end())
                    unmatched.erase(it);
                continue;
            }
            parent.AppendChild(QStringLiteral("added")).SetAttribute(QStringLiteral("index"), QString::number(i));
            any = true;
            continue;
        }
        const CZrUIMenuItemImpl* baseItem = base.FindItem(item->GetUid());
        if (!baseItem) {
            UIXmlNode& added = parent.AppendChild(QStringLiteral("added"));
            added.SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
            added.SetAttribute(QStringLiteral("index"), QString::number(i));
            item->Write(added);
            any = true;
            continue;
        }
        const auto it = std::find(unmatched.begin(), unmatched.end(), baseItem);
        if (it != unmatched.end())
            unmatched.erase(it);
        UIXmlNode changed(QStringLiteral("changed"));
        changed.SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
        if (item->WriteChanges(changed, *baseItem)) {
            parent.AppendChild(std::move(changed));
            any = true;
        }
        // Indexes are absolute, so one insertion shifts what follows: base A, B against list X, A,
        // B records X added at 0, A moved to 1 and B moved to 2.
        if (base.IndexOf(baseItem) != i) {
            UIXmlNode& moved = parent.AppendChild(QStringLiteral("moved"));
            moved.SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
            moved.SetAttribute(QStringLiteral("new_index"), QString::number(i));
            any = true;
        }
    }
    for (const CZrUIMenuItemImpl* item : unmatched) {
        parent.AppendChild(QStringLiteral("removed")).SetAttribute(QStringLiteral("UID"), Q(item->GetUid()));
        any = true;
    }
    return any;
}

// Removals and content changes are applied at once. Additions and moves are first gathered by
// target index and placed together at the end, because the recorded indexes describe the finished
// list.
void CZrUIMenuItemCollectionImpl::ReadChanges(const UIXmlNode* parent)
{
    if (!parent)
        return;
    for (const UIXmlNode* removed : parent->ChildElements(QStringLiteral("removed")))
        if (CZrUIMenuItemImpl* item = FindItem(CZrString(removed->Attribute(QStringLiteral("UID"))))) {
            Remove(item);
            // The definitions it used may go with the same change set.
            item->DropDefinitions();
            m_root->ReleaseMenuItem(item);
        }
    for (const UIXmlNode* changed : parent->ChildElements(QStringLiteral("changed")))
        if (CZrUIMenuItemImpl* item = FindItem(CZrString(changed->Attribute(QStringLiteral("UID")))))
            item->ReadChanges(*changed);
    std::map<int, CZrUIMenuItemImpl*> placed;
    // Two records for one index leave only the later one, and additions are noted before moves. A
    // listed item that loses its move stays in the list where it was, which is why only an
    // unlisted one is released.
    auto note = [&](int position, CZrUIMenuItemImpl* item) {
        auto it = placed.find(position);
        if (it != placed.end() && it->second != item && !Contains(it->second))
            m_root->ReleaseMenuItem(it->second); // a superseded addition is never placed
        placed[position] = item;
    };
    for (const UIXmlNode* added : parent->ChildElements(QStringLiteral("added"))) {
        const CZrString uid(added->Attribute(QStringLiteral("UID")));
        auto* item = static_cast<CZrUIMenuItemImpl*>(m_root->CreateMenuItem(0, CZrString(), CZrString(), uid));
        // WriteChanges records an added separator without a uid, so an empty uid means a separator
        // here.
        if (uid.isEmpty())
            item->MakeSeparator();
        else {
            item->SetGroup(m_group);
            if (const UIXmlNode* menu = added->FirstChild(QStringLiteral("menu")))
                item->Read(*menu, m_group);
        }
        note(ToInt(added->Attribute(QStringLiteral("index"))), item);
    }
    for (const UIXmlNode* moved : parent->ChildElements(QStringLiteral("moved")))
        if (CZrUIMenuItemImpl* item = FindItem(CZrString(moved->Attribute(QStringLiteral("UID")))))
            note(ToInt(moved->Attribute(QStringLiteral("new_index"))), item);
    // The map runs in ascending order, so the lower places are filled before the higher ones are
    // counted. For X at 0, A at 1 and B at 2 on the list A, B, the steps give X, A, B each time,
    // with B going last because 2 is then the size.
    for (const auto& [position, item] : placed) {
        // A moved item is taken out before its index is applied. This erases directly, because
        // Remove on a managed list would also take the menu off the workspaces.
        if (const int index = IndexOf(item); index >= 0)
            m_items.erase(m_items.begin() + index);
        // An index below zero or past the end puts the item last.
        if (position < 0 || position >= int(m_items.size()))
            m_items.push_back(item);
        else
            m_items.insert(m_items.begin() + position, item);
    }
}

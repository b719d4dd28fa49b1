/*
 * Gives entries that run a command, and the collections of them, one shared handling of
 * definitions, uids and XML. An entry keeps one counted use of its definition and, when that
 * definition belongs to another group, swaps it for the one its own group supplies. The collection
 * owns its entries from Add until Remove, save externally owned ones. It stores them whole through
 * Save and Load, or as added, changed and removed records against a base through SaveChanges and
 * LoadChanges. Derived collections react through AfterRemove and AfterLoad.
 */
#pragma once

#include "customisation/CZrUICollectionImpl.h"
#include "customisation/CZrUIImpl.h"
#include "customisation/CZrUIItemDefinitionImpl.h"
#include "customisation/CZrUIItemImpl.h"
#include "customisation/UIText.h"
#include "customisation/UIXmlNode.h"
#include "platform/drawing/OdArray.h"

#include <algorithm>
#include <vector>

// An entry that runs one command definition of its group: a shortcut key, a
// button or a double-click action. Holding the definition counts as one use.
class CZrUIGroupImpl;

// The member bodies below that reach the group are instantiated where the
// group is complete (CZrUIGroupImpl.h holds the collections by value).
template <class Interface>
class CZrUIBoundItem : public CZrUIItemImpl<Interface>
{
public:
    explicit CZrUIBoundItem(CZrUIImpl* root) : CZrUIItemImpl<Interface>(root, false) {}
    ~CZrUIBoundItem() override
    {
        // Gives back the one use this entry holds for as long as m_definition is set.
        if (m_definition)
            m_definition->ReleaseUse();
    }
    // A copy would share the definition pointer without a use of its own, and both destructors
    // would release the same use.
    CZrUIBoundItem(const CZrUIBoundItem&) = delete;
    CZrUIBoundItem& operator=(const CZrUIBoundItem&) = delete;

    CZrString GetUid() const override { return this->m_uid; }
    CZrString GetName() const override { return m_name; }
    void SetName(const CZrString& name) override { m_name = name; }
    void SetDefinition(CZrUIItemDefinition* definition) override
    {
        m_definition = CZrUIItemDefinitionImpl::MoveUse(m_definition, definition);
        if (AttachesDefinition())
            AttachDefinitionToGroup();
    }
    CZrUIItemDefinition* GetDefinition() const override { return m_definition; }
    void SetGroup(CZrUIGroupImpl* group) override
    {
        // Group and definition may be set in either order: AttachDefinitionToGroup does nothing
        // until both are there, so the second call does the work.
        this->m_group = group;
        if (AttachesDefinition())
            AttachDefinitionToGroup();
    }

    CZrUIItemDefinitionImpl* Definition() const { return m_definition; }
    QString DefinitionId() const { return m_definition ? Q(m_definition->GetId()) : QString(); }
    // Binds the definition of this entry's group (or of the given one) with that id; none unbinds.
    void BindDefinitionById(const QString& id, CZrUIGroupImpl* group)
    {
        // ApplyNameAndDefinitionChanges passes null and so searches the entry's own group.
        auto* in = group ? group : this->m_group;
        SetDefinition(in && !id.isEmpty() ? in->Definitions().Find(CZrString(id)) : nullptr);
    }

protected:
    // The name and the definition of a change-set record, each written when it
    // differs from the base entry's; true when one was.
    bool WriteNameAndDefinitionDifferences(UIXmlNode& change, const CZrUIBoundItem& base) const
    {
        bool any = false;
        if (m_name.compare(base.m_name) != 0) {
            change.SetAttribute(QStringLiteral("name"), Q(m_name));
            any = true;
        }
        // Ids are compared rather than pointers, so separate definition objects with equal ids
        // count as the same. An unbound entry compares as empty text, and BindDefinitionById takes
        // an empty id as unbinding.
        if (DefinitionId() != base.DefinitionId()) {
            change.SetAttribute(QStringLiteral("definition_ref"), DefinitionId());
            any = true;
        }
        return any;
    }
    void ApplyNameAndDefinitionChanges(const UIXmlNode& change)
    {
        // A missing attribute means unchanged, which is why each value is applied only when
        // present.
        if (change.HasAttribute(QStringLiteral("name")))
            m_name = CZrString(change.Attribute(QStringLiteral("name")));
        if (change.HasAttribute(QStringLiteral("definition_ref")))
            BindDefinitionById(change.Attribute(QStringLiteral("definition_ref")), nullptr);
    }
    // An entry read from a foreign file takes its command's name with the
    // command; false, and nothing changed, without one.
    bool TakeForeignDefinition(CZrUIItemDefinitionImpl* definition)
    {
        if (!definition)
            return false;
        m_name = definition->GetName();
        SetDefinition(definition);
        return true;
    }

    // Keys and buttons move their definition into their own group.
    virtual bool AttachesDefinition() const { return true; }

    void AttachDefinitionToGroup()
    {
        if (m_definition && this->m_group && m_definition->Group() != this->m_group) {
            CZrUIItemDefinitionImpl* own = this->m_group->DefinitionForGroup(m_definition);
            if (own != m_definition) {
                // The use moves together with the pointer: the group's definition gains one, the
                // former loses one, and the destructor later releases the one held last.
                own->AddUse();
                m_definition->ReleaseUse();
                m_definition = own;
            }
        }
    }

    CZrUIItemDefinitionImpl* m_definition = nullptr;
    CZrString m_name;
};

// The ordered, owning collection of one binding family. Item supplies its
// element tag, ReadXml, WriteXml, WriteDifferences, ApplyChanges and the key of
// its change-set entries; the family supplies the uid prefix and counter.
template <class Interface, class ItemInterface, class Item>
class CZrUIBindingCollection : public CZrUICollectionImpl<Interface, Item>
{
public:
    CZrUIBindingCollection(CZrUIImpl* root, int counter)
        : CZrUICollectionImpl<Interface, Item>(root), m_counter(counter)
    {}
    ~CZrUIBindingCollection() override
    {
        std::vector<Item*> items;
        // The list is emptied before the entries die, so a search of this collection started from
        // an entry's destructor finds nothing instead of deleted entries.
        items.swap(m_items);
        for (Item* item : items)
            if (!item->IsExternallyOwned())
                delete item;
    }
    CZrUIBindingCollection(const CZrUIBindingCollection&) = delete;
    CZrUIBindingCollection& operator=(const CZrUIBindingCollection&) = delete;

    bool Add(ItemInterface* item) override
    {
        auto* impl = static_cast<Item*>(item);
        if (!impl)
            return false;
        // A group set earlier is kept; Load and LoadChanges set it themselves before reading.
        if (!impl->Group() && this->m_group)
            impl->SetGroup(this->m_group);
        // Done before the entry joins m_items, so the uniqueness check cannot meet the entry
        // itself.
        EnsureUid(impl);
        m_items.push_back(impl);
        return true;
    }
    bool Remove(ItemInterface* item) override
    {
        const auto it = std::find(m_items.begin(), m_items.end(), static_cast<Item*>(item));
        if (it == m_items.end())
            return false;
        // The pointer is saved because erase invalidates the iterator. The entry is not deleted:
        // it passes to the caller, as LoadChanges shows.
        Item* removed = *it;
        m_items.erase(it);
        // Unbinding gives the definition's use back now, even if the caller keeps the entry;
        // AfterRemove then sees it without a definition and outside the list.
        removed->SetDefinition(nullptr);
        AfterRemove(*removed);
        return true;
    }
    unsigned GetCount() const override { return unsigned(m_items.size()); }
    ItemInterface* GetItem(unsigned index) const override { return ItemAt(index); }
    Item* ItemAt(unsigned index) const
    {
        if (index >= m_items.size())
            throw OdError_InvalidIndex();
        return m_items[index];
    }
    const std::vector<Item*>& Items() const { return m_items; }

    Item* FindByUid(const CZrString& uid) const
    {
        for (Item* item : m_items)
            if (item->GetUid().compare(uid) == 0)
                return item;
        return nullptr;
    }
    Item* FindByKey(const QString& key) const
    {
        for (Item* item : m_items)
            if (item->ChangeKey() == key)
                return item;
        return nullptr;
    }
    void EnsureUid(Item* item)
    {
        this->GiveNewUid(item, m_counter, [this](const CZrString& uid) { return FindByUid(uid) != nullptr; });
    }

    // The group file.
    void Save(UIXmlNode& element) const
    {
        for (Item* item : m_items)
            item->WriteXml(element);
    }
    bool Load(const UIXmlNode* element, CZrUIGroupImpl* group)
    {
        if (element) {
            for (const UIXmlNode* child : element->ChildElements(Item::Tag())) {
                Item* item = NewItem();
                // Set before reading, so that a definition bound by ReadXml is attached to this
                // group at once.
                item->SetGroup(group);
                item->ReadXml(*child, group);
                // Obsolete entries are read in full but not kept.
                if (item->IsObsolete() || !Add(item))
                    delete item;
            }
        }
        // Runs even when there is no element, so a family's follow-up work does not depend on
        // saved entries.
        AfterLoad();
        return true;
    }

    // Change sets against a base collection of the same family.
    bool SaveChanges(UIXmlNode& element, const CZrUIBindingCollection& base) const
    {
        // Starts as the whole base and loses each entry that is matched by key; what remains was
        // removed. With base A, B and current B, C, the result is a changed record for B if it
        // differs, an added record for C and a removed record for A.
        std::vector<Item*> left = base.m_items;
        for (Item* item : m_items) {
            const QString key = item->ChangeKey();
            Item* baseItem = base.FindByKey(key);
            if (baseItem) {
                // Built apart from the parent, so an entry without differences leaves no empty
                // record behind.
                UIXmlNode changed(QStringLiteral("changed"));
                changed.SetAttribute(Item::KeyAttribute(), key);
                if (item->WriteDifferences(changed, *baseItem))
                    element.AppendChild(std::move(changed));
                left.erase(std::find(left.begin(), left.end(), baseItem));
                continue;
            }
            item->WriteXml(element.AppendChild(QStringLiteral("added")));
        }
        for (Item* item : left)
            element.AppendChild(QStringLiteral("removed")).SetAttribute(Item::KeyAttribute(), item->ChangeKey());
        return element.ChildCount() > 0;
    }
    void LoadChanges(const UIXmlNode* element)
    {
        if (!element)
            return;
        // Removals come first and additions last, so an added entry that reuses a removed key is
        // not deleted by that removal, nor altered by a changed record meant for an existing
        // entry.
        for (const UIXmlNode* removed : element->ChildElements(QStringLiteral("removed"))) {
            if (Item* item = FindByKey(removed->Attribute(Item::KeyAttribute()))) {
                Remove(item);
                delete item;
            }
        }
        for (const UIXmlNode* changed : element->ChildElements(QStringLiteral("changed")))
            if (Item* item = FindByKey(changed->Attribute(Item::KeyAttribute())))
                item->ApplyChanges(*changed);
        for (const UIXmlNode* added : element->ChildElements(QStringLiteral("added"))) {
            Item* item = NewItem();
            item->SetGroup(this->m_group);
            if (const UIXmlNode* child = added->FirstChild(Item::Tag()))
                item->ReadXml(*child, this->m_group);
            if (!Add(item))
                delete item;
        }
    }

protected:
    // Load and LoadChanges create entries through this, so a derived collection can supply its own
    // kind of Item.
    virtual Item* NewItem() { return new Item(this->m_root); }
    virtual void AfterRemove(Item&) {}
    virtual void AfterLoad() {}

    std::vector<Item*> m_items;
    int m_counter;
};

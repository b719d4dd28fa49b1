#pragma once

#include "customisation/CZrUICollectionImpl.h"

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

// The ordered list of menu items or of tool-bar items: the items by position,
// lookups by uid, and the uids a managed list gives to items added without one
// (the prefix of the family and the number from the group's counter `counter`).
// What an insertion, a removal and releasing an item do stays with each family.
template <class Interface, class Item>
class CZrUIItemListImpl : public CZrUICollectionImpl<Interface, Item>
{
public:
    using ItemInterface = std::remove_pointer_t<decltype(std::declval<const Interface&>().GetAt(0u))>;

    CZrUIItemListImpl(CZrUIImpl* root, int counter) : CZrUICollectionImpl<Interface, Item>(root), m_counter(counter) {}

    unsigned GetCount() const override { return unsigned(m_items.size()); }
    ItemInterface* GetAt(unsigned index) const override { return ItemAt(index); }
    Item* ItemAt(unsigned index) const { return index < m_items.size() ? m_items[index] : nullptr; }
    bool Contains(const ItemInterface* item) const override { return IndexOf(item) >= 0; }
    const std::vector<Item*>& Items() const { return m_items; }

    void SetGroup(CZrUIGroupImpl* group) override
    {
        this->m_group = group;
        for (Item* item : m_items)
            item->SetGroup(group);
    }

    Item* FindItem(const CZrString& uid) const
    {
        for (Item* item : m_items)
            if (item->Uid() == uid)
                return item;
        return nullptr;
    }

    void SetManaged(bool managed) { m_managed = managed; }
    bool IsManaged() const { return m_managed; }

    void EnsureUid(Item* item)
    {
        this->GiveNewUid(item, m_counter, [this](const CZrString& uid) { return FindItem(uid) != nullptr; });
    }

protected:
    // Puts `item` after `after`, or first where `after` is null; false when
    // `after` is not in the list.
    bool PlaceAfter(const ItemInterface* after, Item* item)
    {
        const int index = after ? IndexOf(after) : -1;
        if (after && index < 0)
            return false;
        m_items.insert(m_items.begin() + index + 1, item);
        return true;
    }

    // Puts `item` last, with a new uid where the list is managed and gives
    // uids, and with the list's group where it has none of its own.
    void Append(Item* item)
    {
        if (m_managed && !item->IsSeparator() && item->GetUid().isEmpty())
            EnsureUid(item);
        if (!item->Group() && this->m_group)
            item->SetGroup(this->m_group);
        m_items.push_back(item);
    }

    // Takes `item` out of the list; false when it was not in it.
    bool TakeOut(const ItemInterface* item)
    {
        const int index = IndexOf(item);
        if (index < 0)
            return false;
        m_items.erase(m_items.begin() + index);
        return true;
    }

    // Empties the list; with `release`, each item is cut from its definition
    // and let go of through `releaseItem`.
    template <class Release>
    void Empty(bool release, Release releaseItem)
    {
        std::vector<Item*> items;
        items.swap(m_items);
        if (!release)
            return;
        for (Item* item : items) {
            item->SetDefinition(nullptr);
            releaseItem(item);
        }
    }

    // Lets go of the items the list owns through `release`; the ones their
    // maker still owns are only dropped from the list.
    template <class Release>
    void ReleaseOwnedItems(Release release)
    {
        std::vector<Item*> items;
        items.swap(m_items);
        for (Item* item : items)
            if (!item->IsExternallyOwned())
                release(item);
    }

    int IndexOf(const ItemInterface* item) const
    {
        const auto it = std::find(m_items.begin(), m_items.end(), item);
        return it == m_items.end() ? -1 : int(it - m_items.begin());
    }

    std::vector<Item*> m_items;
    bool m_managed = false;

private:
    int m_counter;
};

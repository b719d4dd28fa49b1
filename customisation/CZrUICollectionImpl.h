#pragma once

#include "platform/kernel/CZrString.h"

class CZrUIGroupImpl;
class CZrUIImpl;

// A new uid of a collection's item: `prefix`, "_" and the next number of the
// group's counter `counter`; a unique id where there is no group.
CZrString NewCollectionUid(CZrUIGroupImpl* group, const CZrString& prefix, int counter);

// The group pointer of a collection and the prefix of its generated uids; the
// storage belongs to each family.
template <class Interface, class Item>
class CZrUICollectionImpl : public Interface
{
public:
    explicit CZrUICollectionImpl(CZrUIImpl* root) : m_root(root) {}
    virtual void SetGroup(CZrUIGroupImpl* group) { m_group = group; }
    virtual CZrString GetUidPrefix() const { return {}; }

    CZrUIGroupImpl* Group() const { return m_group; }
    CZrUIImpl* Root() const { return m_root; }

protected:
    // Gives `item` a uid unless it has one: the family's prefix and the next
    // number of the group's counter `counter` (a unique id without a group),
    // drawn again while `taken` holds for it.
    template <class Taken>
    void GiveNewUid(Item* item, int counter, Taken taken) const
    {
        if (!item->GetUid().isEmpty())
            return;
        CZrString uid = NewCollectionUid(m_group, GetUidPrefix(), counter);
        while (taken(uid))
            uid = NewCollectionUid(m_group, GetUidPrefix(), counter);
        item->SetUid(uid);
    }

    CZrUIImpl* m_root = nullptr;
    CZrUIGroupImpl* m_group = nullptr;
};

#pragma once

#include "platform/kernel/CZrString.h"

class CZrUIGroupImpl;
class CZrUIImpl;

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
    CZrUIImpl* m_root = nullptr;
    CZrUIGroupImpl* m_group = nullptr;
};

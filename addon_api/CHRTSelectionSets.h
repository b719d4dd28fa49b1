#pragma once

#include "platform/kernel/CZrAPI.h"

#include <map>
#include <vector>

class CZrSelectionSet;
class OdDbObjectId;

// The selection sets an add-on may name, one registry per interface object.
// It owns what it holds: a set leaves only by being deleted. A name finds a
// set only while this registry holds it, so names of released sets or of
// another document's sets are refused.
class CHRTSelectionSets
{
public:
    CHRTSelectionSets() = default;
    ~CHRTSelectionSets() { Clear(); }
    CHRTSelectionSets(const CHRTSelectionSets&) = delete;
    CHRTSelectionSets& operator=(const CHRTSelectionSets&) = delete;

    // A new set enters with use count 0; a known one counts one more use.
    int32_t Add(CZrSelectionSet* set);
    // One use less; the release that finds no further use deletes the set.
    int32_t Release(CZrSelectionSet* set);
    CZrSelectionSet* Find(const hrt_name name) const;
    // Whether the set is registered (still alive).
    bool Holds(CZrSelectionSet* set) const { return m_uses.count(set) != 0; }
    int32_t ReleaseByName(const hrt_name name);
    // One more use of a registered set (kError for an unknown name).
    int32_t RetainByName(const hrt_name name);
    // One use less, never deleting.
    int32_t UnretainByName(const hrt_name name);
    // Takes the entity out of every set that holds it; kNormal when any did.
    int32_t RemoveEntityFromAll(const OdDbObjectId& id);
    // Deletes every set.
    void Clear();

    // In registration order.
    int Count() const { return static_cast<int>(m_order.size()); }
    CZrSelectionSet* GetAt(int index) const;

private:
    std::map<CZrSelectionSet*, int32_t> m_uses;
    std::vector<CZrSelectionSet*> m_order;
};

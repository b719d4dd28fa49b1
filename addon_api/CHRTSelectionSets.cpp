/*
 * Keeps a use count for each registered selection set, beside a vector that holds the same
 * pointers in registration order, and deletes a set when a release finds its count at zero. Add
 * and Release change the map and the vector together, so Count and GetAt agree with lookups by
 * name. Calls by name go through Find, which turns the name into a pointer and accepts it if the
 * map holds it.
 */
#include "addon_api/CHRTSelectionSets.h"

#include "platform/kernel/CZrSelectionSet.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <algorithm>

int32_t CHRTSelectionSets::Add(CZrSelectionSet* set)
{
    if (set == nullptr)
        return HRT_ERROR;
    auto found = m_uses.find(set);
    if (found == m_uses.end()) {
        // The count holds the uses beyond the first: Add, Add, Release leaves the set registered
        // at 0, and one more Release deletes it.
        m_uses.emplace(set, 0);
        m_order.push_back(set);
    } else {
        ++found->second;
    }
    return HRT_NORM;
}

int32_t CHRTSelectionSets::Release(CZrSelectionSet* set)
{
    auto found = set ? m_uses.find(set) : m_uses.end();
    if (found == m_uses.end())
        return HRT_ERROR;
    if (found->second > 0) {
        --found->second;
        return HRT_NORM;
    }
    m_uses.erase(found);
    m_order.erase(std::find(m_order.begin(), m_order.end(), set));
    // The name is looked up through the set pointer, so it has to be forgotten before the delete.
    hrt_name name = {0, 0};
    if (CZrAPI::GetSSName(name, set) == HRT_NORM)
        CZrAPI::ForgetSSName(name);
    delete set;
    return HRT_NORM;
}

CZrSelectionSet* CHRTSelectionSets::Find(const hrt_name name) const
{
    const void* pointer = nullptr;
    if (CZrAPI::GetSSPtr(pointer, name) != HRT_NORM || pointer == nullptr)
        return nullptr;
    auto* set = static_cast<CZrSelectionSet*>(const_cast<void*>(pointer));
    return m_uses.count(set) != 0 ? set : nullptr;
}

int32_t CHRTSelectionSets::ReleaseByName(const hrt_name name)
{
    CZrSelectionSet* set = Find(name);
    return set ? Release(set) : HRT_ERROR;
}

int32_t CHRTSelectionSets::RetainByName(const hrt_name name)
{
    CZrSelectionSet* set = Find(name);
    if (set == nullptr)
        return HRT_ERROR;
    ++m_uses[set];
    return HRT_NORM;
}

int32_t CHRTSelectionSets::UnretainByName(const hrt_name name)
{
    CZrSelectionSet* set = Find(name);
    if (set == nullptr)
        return HRT_ERROR;
    --m_uses[set];
    return HRT_NORM;
}

int32_t CHRTSelectionSets::RemoveEntityFromAll(const OdDbObjectId& id)
{
    // Every set that holds the entity loses it; stopping at the first set
    // without it would leave the entity in the sets after that one.
    bool removed = false;
    for (auto& entry : m_uses) {
        CZrSelectionSetImplPrivate* set = ss_impl(entry.first);
        // Remove stands left of the ||, so an earlier success does not skip the removal from this
        // set.
        if (set != nullptr && set->IsMember(id))
            removed = set->Remove(id) || removed;
    }
    return removed ? HRT_NORM : HRT_ERROR;
}

void CHRTSelectionSets::Clear()
{
    std::map<CZrSelectionSet*, int32_t> sets;
    // Swapping first empties the registry before the first delete, so a lookup during the teardown
    // finds no half-deleted set.
    sets.swap(m_uses);
    m_order.clear();
    for (auto& [set, uses] : sets) {
        if (CZrSelectionSetImplPrivate* members = ss_impl(set))
            members->Clear();
        hrt_name name = {0, 0};
        if (CZrAPI::GetSSName(name, set) == HRT_NORM)
            CZrAPI::ForgetSSName(name);
        delete set;
    }
}

CZrSelectionSet* CHRTSelectionSets::GetAt(int index) const
{
    return index >= 0 && index < Count() ? m_order[static_cast<size_t>(index)] : nullptr;
}

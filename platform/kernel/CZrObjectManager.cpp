/*
 * Implements the per-object cache and the scope that borrows an entry for one measurement. Data
 * lists are stored and fetched with the current change count, so a single change anywhere outdates
 * them all.
 */
#include "platform/kernel/CZrObjectManager.h"

#include "platform/kernel/CZrHRTCache.h"

CZrObjectCtx::CZrObjectCtx() = default;
CZrObjectCtx::~CZrObjectCtx() = default;

CZrHRTCache& CZrObjectCtx::GetHRTCache()
{
    if (!m_hrtCache)
        m_hrtCache = std::make_unique<CZrHRTCache>();
    return *m_hrtCache;
}

CZrObjectCtx* CZrObjectManager::InsertObj(const OdDbObject* object, bool& added)
{
    // An existing entry is left as it is; the map's nodes do not move, so the pointer survives
    // later insertions.
    auto [it, inserted] = m_entries.try_emplace(object);
    added = inserted;
    return &it->second;
}

void CZrObjectManager::ResetObj(const OdDbObject* object)
{
    // Counted even when the object has no entry, because other objects' lists may name it.
    ++m_changes;
    m_entries.erase(object);
}

hrt_resbufW* CZrObjectManager::CopyDataList(const OdDbObject* object, bool withDefaults) const
{
    auto found = m_entries.find(object);
    if (found == m_entries.end())
        return nullptr;
    const CZrHRTCache* cache = found->second.FindHRTCache();
    if (cache == nullptr)
        return nullptr;
    return withDefaults ? cache->GetEntgetWithDefaults(m_changes) : cache->GetEntget(m_changes);
}

void CZrObjectManager::KeepDataList(const OdDbObject* object, bool withDefaults, const hrt_resbufW* list)
{
    bool added = false;
    CZrHRTCache& cache = InsertObj(object, added)->GetHRTCache();
    if (withDefaults)
        cache.SetEntgetWithDefaults(list, m_changes);
    else
        cache.SetEntget(list, m_changes);
}

ObjectCacheScope::~ObjectCacheScope()
{
    if (m_owning && m_context)
        m_manager.DropObj(m_object);
}

CZrObjectCtx* ObjectCacheScope::Insert(const OdDbObject* object)
{
    bool added = false;
    m_context = m_manager.InsertObj(object, added);
    // An entry found here was made by someone else, so this scope must not drop it.
    if (m_context && !added)
        m_owning = false;
    m_object = object;
    return m_context;
}

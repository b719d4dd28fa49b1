/*
 * Duplicates lists on the way in and on the way out, so cache and caller each free their own, and
 * compares change counts before handing one out.
 */
#include "platform/kernel/CZrHRTCache.h"

CZrHRTCache::~CZrHRTCache()
{
    HrtFreeListW(m_plain.list);
    HrtFreeListW(m_withDefaults.list);
}

hrt_resbufW* CZrHRTCache::Copy(const Kept& kept, std::uint64_t changes)
{
    if (kept.list == nullptr || kept.changes != changes)
        return nullptr;
    hrt_resbufW* copy = nullptr;
    return HrtDuplicateListW(kept.list, copy) == HRT_NORM ? copy : nullptr;
}

void CZrHRTCache::Keep(Kept& kept, const hrt_resbufW* list, std::uint64_t changes)
{
    // Freed first, so a failed duplication leaves nothing kept.
    HrtFreeListW(kept.list);
    kept.list = nullptr;
    if (list == nullptr)
        return;
    hrt_resbufW* copy = nullptr;
    if (HrtDuplicateListW(list, copy) == HRT_NORM) {
        kept.list = copy;
        kept.changes = changes;
    }
}

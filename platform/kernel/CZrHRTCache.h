#pragma once

#include "platform/kernel/HrtResBuf.h"

#include <cstdint>

// The data lists kept beside one object for add-ons: the plain list and the
// list with default values. A list is kept with the change count of the
// drawings at the time, because a list also names other objects (its layer,
// its line type); once anything changed the list is no longer handed out.
class CZrHRTCache
{
public:
    CZrHRTCache() = default;
    ~CZrHRTCache();
    CZrHRTCache(const CZrHRTCache&) = delete;
    CZrHRTCache& operator=(const CZrHRTCache&) = delete;

    // A copy of the kept list for the caller to free; null when none is kept
    // or the change count moved on since.
    hrt_resbufW* GetEntget(std::uint64_t changes) const { return Copy(m_plain, changes); }
    hrt_resbufW* GetEntgetWithDefaults(std::uint64_t changes) const { return Copy(m_withDefaults, changes); }
    // Keeps a copy of `list` (the caller keeps its own); no memory keeps none.
    void SetEntget(const hrt_resbufW* list, std::uint64_t changes) { Keep(m_plain, list, changes); }
    void SetEntgetWithDefaults(const hrt_resbufW* list, std::uint64_t changes) { Keep(m_withDefaults, list, changes); }

private:
    struct Kept
    {
        hrt_resbufW* list = nullptr;
        std::uint64_t changes = 0;
    };
    static hrt_resbufW* Copy(const Kept& kept, std::uint64_t changes);
    static void Keep(Kept& kept, const hrt_resbufW* list, std::uint64_t changes);

    Kept m_plain;
    Kept m_withDefaults;
};

/*
 * Sends kernel memory calls to one shared, atomically held interface, or to the C heap while none
 * is set.
 */
#include "platform/kernel/CZrAlloc.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>

namespace {
std::atomic<CZrAlloc*> g_alloc{nullptr};
} // namespace

void SetZrAlloc(CZrAlloc* alloc)
{
    g_alloc = alloc;
}

CZrAlloc* GetZrAlloc()
{
    return g_alloc.load();
}

void* zrAlloc(uint32_t size)
{
    if (CZrAlloc* alloc = g_alloc.load())
        return alloc->Allocate(size);
    return std::malloc(size);
}

void zrFree(void* block)
{
    if (!block)
        return;
    // The interface is read again here, so a block must be freed under the registration that
    // allocated it.
    if (CZrAlloc* alloc = g_alloc.load())
        alloc->Free(block);
    else
        std::free(block);
}

bool zrShrinkAllPools()
{
    if (CZrAlloc* alloc = g_alloc.load())
        return alloc->ShrinkAllPools();
    malloc_trim(0);
    return true;
}

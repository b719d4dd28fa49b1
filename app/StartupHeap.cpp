#include "app/StartupHeap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

void PrepareStartupHeap()
{
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && defined(MADV_HUGEPAGE)
    // What the heap keeps beyond its top when it grows or gives memory back.
    // Untouched room costs no resident memory; a large page does once touched,
    // so the room is a few large pages and no more.
    constexpr std::size_t kHeapStep = std::size_t{8} << 20;
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    if (mallopt(M_TOP_PAD, static_cast<int>(kHeapStep)) != 1)
        return;
    // Grow the heap by its step now, with one block just larger than the
    // room left at its top; kept out of a mapping of its own.
    const std::size_t topRoom = mallinfo2().keepcost;
    mallopt(M_MMAP_MAX, 0);
    void* volatile block = std::malloc(topRoom + 1);
    std::free(block);
    mallopt(M_MMAP_MAX, 65536);
    const struct mallinfo2 heap = mallinfo2();
    const auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
    if (top == std::uintptr_t(-1) || heap.arena > top)
        return;
    const std::uintptr_t first = (top - heap.arena + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t last = top & ~(kLargePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#endif
}

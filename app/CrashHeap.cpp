// The allocation functions of the program. In the normal run each is a plain
// call of the C library's own; only the crash report's child switches to the
// small heap below, which takes its pages straight from the kernel and so
// never touches the failed process's heap or its locks.
//
// Everything on the report heap's road is async-signal-safe: mmap, munmap and
// lock-free atomics. Blocks come in power-of-two classes from 16 bytes to
// 1 MiB, each class with a list of freed blocks for reuse; larger blocks are
// mappings of their own. A block's 16-byte header holds a mark made from its
// own address and its class, so that free tells the heap's blocks from those
// the C library handed out before the switch, which are left alone.
#include "app/CrashHeap.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define ORVEL_CRASH_HEAP 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ORVEL_CRASH_HEAP 0
#endif
#endif
#ifndef ORVEL_CRASH_HEAP
#define ORVEL_CRASH_HEAP 1
#endif

#if ORVEL_CRASH_HEAP

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>

extern "C" {
// The C library's own allocator, which it exports for allocators that wrap it.
// They throw nothing: so declared, each function below ends in a jump to the C
// library's rather than a call and a return (every allocation of the process
// passes here).
void* __libc_malloc(std::size_t size) noexcept;
void __libc_free(void* block) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* block, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void* __libc_valloc(std::size_t size) noexcept;
void* __libc_pvalloc(std::size_t size) noexcept;
}

namespace {

std::atomic<bool> g_useCrashHeap{false};

constexpr std::size_t kHeader = 16;
constexpr int kClasses = 17; // 16 bytes << 0 .. 16: up to 1 MiB
constexpr std::uint64_t kMark = 0x6f7276656c686561ULL;
constexpr std::uint64_t kMappedClass = 0xFF;  // a block with a mapping of its own
constexpr std::uint64_t kAlignedClass = 0xFE; // carved out of a larger block: never reused
constexpr std::size_t kRegionBytes = std::size_t(64) << 20;

struct Header
{
    std::uint64_t mark;
    std::uint64_t info; // class in the low byte; a mapping's length above it
};

struct FreeBlock
{
    FreeBlock* next;
};

struct CrashHeapState
{
    std::atomic_flag busy = ATOMIC_FLAG_INIT;
    char* next = nullptr;
    char* end = nullptr;
    FreeBlock* freed[kClasses] = {};
};

CrashHeapState g_heap;

class HeapLock
{
public:
    HeapLock()
    {
        while (g_heap.busy.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~HeapLock() { g_heap.busy.clear(std::memory_order_release); }
    HeapLock(const HeapLock&) = delete;
    HeapLock& operator=(const HeapLock&) = delete;
};

bool UsingCrashHeap()
{
    return g_useCrashHeap.load(std::memory_order_relaxed);
}

std::uint64_t MarkOf(const void* block)
{
    return kMark ^ reinterpret_cast<std::uintptr_t>(block);
}

Header* HeaderOf(void* block)
{
    return reinterpret_cast<Header*>(static_cast<char*>(block) - kHeader);
}

// Whether the heap made `block`. Any block the C library made has its own
// 16 readable bytes of bookkeeping in front of it, so the look is safe.
bool IsOwn(void* block)
{
    return HeaderOf(block)->mark == MarkOf(block);
}

std::size_t ClassSize(int sizeClass)
{
    return std::size_t(16) << sizeClass;
}

void* Mapped(std::size_t bytes)
{
    void* pages = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void* Stamp(char* start, std::uint64_t info)
{
    void* block = start + kHeader;
    *HeaderOf(block) = Header{MarkOf(block), info};
    return block;
}

// `bytes` from the current region, a new one when it has too little left.
char* Carve(std::size_t bytes)
{
    if (g_heap.next == nullptr || std::size_t(g_heap.end - g_heap.next) < bytes) {
        const std::size_t length = bytes > kRegionBytes ? bytes : kRegionBytes;
        char* region = static_cast<char*>(Mapped(length));
        if (!region)
            return nullptr;
        g_heap.next = region;
        g_heap.end = region + length;
    }
    char* start = g_heap.next;
    g_heap.next += bytes;
    return start;
}

void* CrashAllocate(std::size_t size)
{
    if (size > ClassSize(kClasses - 1)) {
        const std::size_t length = (size + kHeader + 4095) & ~std::size_t(4095);
        if (length < size)
            return nullptr;
        char* pages = static_cast<char*>(Mapped(length));
        return pages ? Stamp(pages, kMappedClass | (std::uint64_t(length) << 8)) : nullptr;
    }
    int sizeClass = 0;
    while (ClassSize(sizeClass) < size)
        ++sizeClass;
    HeapLock lock;
    if (FreeBlock* reused = g_heap.freed[sizeClass]) {
        g_heap.freed[sizeClass] = reused->next;
        return Stamp(reinterpret_cast<char*>(reused) - kHeader, std::uint64_t(sizeClass));
    }
    char* start = Carve(kHeader + ClassSize(sizeClass));
    return start ? Stamp(start, std::uint64_t(sizeClass)) : nullptr;
}

// How many bytes `block` (the heap's own) may hold.
std::size_t CrashCapacity(void* block)
{
    const std::uint64_t info = HeaderOf(block)->info;
    const std::uint64_t sizeClass = info & 0xFF;
    if (sizeClass == kMappedClass)
        return std::size_t(info >> 8) - kHeader;
    if (sizeClass == kAlignedClass)
        return std::size_t(info >> 8);
    return ClassSize(int(sizeClass));
}

void CrashFree(void* block)
{
    if (!block || !IsOwn(block))
        return; // the failed heap's: left as it is
    Header* header = HeaderOf(block);
    const std::uint64_t sizeClass = header->info & 0xFF;
    header->mark = 0;
    if (sizeClass == kMappedClass) {
        ::munmap(reinterpret_cast<char*>(header), std::size_t(header->info >> 8));
        return;
    }
    if (sizeClass >= std::uint64_t(kClasses))
        return;
    HeapLock lock;
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = g_heap.freed[sizeClass];
    g_heap.freed[sizeClass] = freed;
}

void* CrashAlignedAllocate(std::size_t alignment, std::size_t size)
{
    if (alignment <= kHeader)
        return CrashAllocate(size);
    if (size + alignment < size)
        return nullptr;
    void* outer = CrashAllocate(size + alignment + kHeader);
    if (!outer)
        return nullptr;
    // The aligned block is carved out of `outer`, which is never freed.
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(outer) + kHeader;
    const std::uintptr_t aligned = (first + alignment - 1) & ~(std::uintptr_t(alignment) - 1);
    return Stamp(reinterpret_cast<char*>(aligned) - kHeader, kAlignedClass | (std::uint64_t(size) << 8));
}

void* CrashReallocate(void* block, std::size_t size)
{
    if (!block)
        return CrashAllocate(size);
    std::size_t capacity;
    if (IsOwn(block)) {
        capacity = CrashCapacity(block);
        if (size <= capacity && (HeaderOf(block)->info & 0xFF) != kAlignedClass)
            return block;
    } else {
        // The C library's block: its length from its own size field, whose
        // low bits are flags; a mapped block has one word less in use.
        const std::size_t field = reinterpret_cast<const std::size_t*>(block)[-1];
        capacity = (field & ~std::size_t(7)) - ((field & 2) ? 2 * sizeof(std::size_t) : sizeof(std::size_t));
    }
    void* moved = CrashAllocate(size);
    if (!moved)
        return nullptr;
    std::memcpy(moved, block, capacity < size ? capacity : size);
    CrashFree(block);
    return moved;
}

bool IsPowerOfTwo(std::size_t value)
{
    return value != 0 && (value & (value - 1)) == 0;
}

} // namespace

void UseCrashHeap()
{
    g_useCrashHeap.store(true, std::memory_order_relaxed);
}

extern "C" {

void* malloc(std::size_t size) noexcept
{
    return UsingCrashHeap() ? CrashAllocate(size) : __libc_malloc(size);
}

void free(void* block) noexcept
{
    if (UsingCrashHeap())
        CrashFree(block);
    else
        __libc_free(block);
}

void* calloc(std::size_t count, std::size_t size) noexcept
{
    if (!UsingCrashHeap())
        return __libc_calloc(count, size);
    if (size != 0 && count > std::size_t(-1) / size)
        return nullptr;
    void* block = CrashAllocate(count * size);
    if (block)
        std::memset(block, 0, count * size);
    return block;
}

void* realloc(void* block, std::size_t size) noexcept
{
    return UsingCrashHeap() ? CrashReallocate(block, size) : __libc_realloc(block, size);
}

void* reallocarray(void* block, std::size_t count, std::size_t size) noexcept
{
    if (size != 0 && count > std::size_t(-1) / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(block, count * size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept
{
    return UsingCrashHeap() ? CrashAlignedAllocate(alignment, size) : __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    return memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept
{
    if (!IsPowerOfTwo(alignment) || alignment % sizeof(void*) != 0)
        return EINVAL;
    void* block = memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *result = block;
    return 0;
}

void* valloc(std::size_t size) noexcept
{
    return UsingCrashHeap() ? CrashAlignedAllocate(4096, size) : __libc_valloc(size);
}

void* pvalloc(std::size_t size) noexcept
{
    return UsingCrashHeap() ? CrashAlignedAllocate(4096, (size + 4095) & ~std::size_t(4095)) : __libc_pvalloc(size);
}

} // extern "C"

#else

void UseCrashHeap() {}

#endif

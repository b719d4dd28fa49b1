#include "platform/drawing/db/OdDbObjectMemory.h"
#include "platform/drawing/db/OdDbPagesAhead.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <mutex>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Regions up to a megabyte are cut out of larger blocks of address space, one
// mapping for many regions. A start maps a dozen regions while its other
// threads run, and mapping each one alone (twice its size, the ends given
// back) cost two or three calls to the system a region; giving memory back
// while other threads run also makes every processor they ran on drop its
// cached address translations. A block's room not yet cut out costs address
// space only: no page of it is touched until a region is.
constexpr unsigned kLargestCutRegionShift = 20;
constexpr std::size_t kLargestCutRegion = std::size_t{1} << kLargestCutRegionShift;
constexpr std::size_t kCutBlockBytes = std::size_t{16} << 20;

// Each size of region is cut from blocks of its own, so regions of one size
// follow each other with no room between them lost to the alignment of
// another size.
struct RegionBlocks
{
    struct Room
    {
        std::uintptr_t next = 0; // the block's room not yet cut out
        std::uintptr_t end = 0;
    };
    std::mutex lock;
    Room bySize[kLargestCutRegionShift + 1]; // by the size's power of two
};

// Regions may still be freed while the program's statics are destroyed.
RegionBlocks& regionBlocks()
{
    static RegionBlocks* blocks = new RegionBlocks;
    return *blocks;
}

std::uintptr_t alignUp(std::uintptr_t at, std::size_t bytes)
{
    return (at + bytes - 1) & ~(std::uintptr_t(bytes) - 1);
}

void* mapAlignedAlone(std::size_t bytes)
{
    // Map twice the size and give back what lies outside the aligned middle.
    const std::size_t span = bytes * 2;
    void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t start = alignUp(first, bytes);
    const std::size_t before = start - first;
    const std::size_t after = span - before - bytes;
    if (before != 0)
        munmap(mapped, before);
    if (after != 0)
        munmap(reinterpret_cast<void*>(start + bytes), after);
    return reinterpret_cast<void*>(start);
}

void* cutAligned(std::size_t bytes)
{
    RegionBlocks& blocks = regionBlocks();
    std::lock_guard<std::mutex> hold(blocks.lock);
    RegionBlocks::Room& room = blocks.bySize[std::countr_zero(bytes)];
    if (room.next == 0 || room.next + bytes > room.end) {
        // A new block; the old one's last room stays untouched. The block
        // is mapped a region longer, so its first aligned start still leaves
        // the block's whole size: nothing is given back.
        const std::size_t span = kCutBlockBytes + bytes;
        void* mapped = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return nullptr;
#ifdef MADV_NOHUGEPAGE
        // Regions are made resident page by page as they fill, as they were
        // when each was a mapping of its own: a system that backs large
        // mappings with large pages unasked would make a whole large page
        // resident for a region's first object.
        madvise(mapped, span, MADV_NOHUGEPAGE);
#endif
        room.next = alignUp(reinterpret_cast<std::uintptr_t>(mapped), bytes);
        room.end = reinterpret_cast<std::uintptr_t>(mapped) + span;
    }
    const std::uintptr_t start = room.next;
    room.next += bytes;
    return reinterpret_cast<void*>(start);
}

} // namespace

void* odAllocAlignedRegion(std::size_t bytes)
{
    return bytes <= kLargestCutRegion && std::has_single_bit(bytes) ? cutAligned(bytes) : mapAlignedAlone(bytes);
}

void odMakeResident(void* from, std::size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    // Page-aligned start: the page holding `from` may be partly touched.
    static const std::uintptr_t pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(from);
    const std::uintptr_t pageStart = start & ~(pageBytes - 1);
    if (bytes != 0)
        madvise(reinterpret_cast<void*>(pageStart), start + bytes - pageStart, MADV_POPULATE_WRITE);
#else
    (void)from;
    (void)bytes;
#endif
}

void odFreeAlignedRegion(void* region, std::size_t bytes)
{
    if (region)
        munmap(region, bytes);
}

// The pooled regions serve unchecked builds; an address-checked build hands
// every object to the checker's own allocator.
#ifndef ODDB_OBJECT_MEMORY_CHECKED
namespace {

// Objects hold nothing aligned beyond a double or a pointer: a line of 88
// bytes takes 88, where a grain of 16 would give it 96.
constexpr std::size_t kObjectGrain = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
constexpr std::size_t kLargestPooled = 512;
constexpr std::size_t kObjectRegionBytes = std::size_t{1} << 20;
// Fresh cells are made resident ahead of use in steps, one call to the
// system for many pages instead of a fault at each page's first store. Each
// size class starts with a page and doubles the step each time, so a class
// holds at most about as much resident memory unused as it has given out (a
// drawing has a few dozen classes, most with a handful of objects).
// The largest step stays well inside the processor's cache: the pages the
// system has just cleared are still there when the objects are made.
constexpr std::size_t kFirstResidentStep = std::size_t{4} << 10;
constexpr std::size_t kLargestResidentStep = std::size_t{128} << 10;
// What the helper thread makes ready ahead of a large class: enough for the
// helper to stay ahead, little enough that the room left unused when the
// read ends is no more than the steps above leave.
constexpr std::size_t kReadyAheadStep = std::size_t{64} << 10;

struct ObjectSizeClass;

// The head of a region; its cells follow.
struct ObjectRegion
{
    ObjectSizeClass* owner;
    ObjectRegion* previous; // in the owner's list of regions with room
    ObjectRegion* next;
    void* freeCells; // given back, each linked through its first word
    char* untouched; // the first cell never given out yet
    char* resident;  // the end of the part made resident ahead of use
    char* end;       // past the last whole cell
    // The pages after `resident` that the helper thread was asked to make
    // ready (OdDbPagesAhead.h), and how far it has.
    char* askedAhead;
    std::atomic<char*> readyAhead;
    std::size_t live;
    bool listed;
};
constexpr std::size_t kObjectRegionHead = (sizeof(ObjectRegion) + kObjectGrain - 1) / kObjectGrain * kObjectGrain;

struct ObjectSizeClass
{
    std::mutex lock;
    std::size_t cellBytes = 0;
    ObjectRegion* withRoom = nullptr;
    // One region left empty is kept, so an object made and dropped again and
    // again at a region's edge does not map and unmap a region each time.
    ObjectRegion* spare = nullptr;
    std::size_t residentStep = kFirstResidentStep;
};

struct ObjectSizeClasses
{
    ObjectSizeClass classes[kLargestPooled / kObjectGrain];
    ObjectSizeClasses()
    {
        for (std::size_t i = 0; i < std::size(classes); ++i)
            classes[i].cellBytes = (i + 1) * kObjectGrain;
    }
};

// Objects may still be freed while the program's statics are destroyed, so
// the classes are never destroyed.
ObjectSizeClasses& objectSizeClasses()
{
    static ObjectSizeClasses* classes = new ObjectSizeClasses;
    return *classes;
}

void linkRegion(ObjectSizeClass& sizeClass, ObjectRegion* region)
{
    region->previous = nullptr;
    region->next = sizeClass.withRoom;
    if (sizeClass.withRoom)
        sizeClass.withRoom->previous = region;
    sizeClass.withRoom = region;
    region->listed = true;
}

void unlinkRegion(ObjectSizeClass& sizeClass, ObjectRegion* region)
{
    if (region->previous)
        region->previous->next = region->next;
    else
        sizeClass.withRoom = region->next;
    if (region->next)
        region->next->previous = region->previous;
    region->previous = region->next = nullptr;
    region->listed = false;
}

ObjectRegion* newRegion(ObjectSizeClass& sizeClass)
{
    void* memory = odAllocAlignedRegion(kObjectRegionBytes);
    if (!memory)
        return nullptr;
    auto* region = new (memory) ObjectRegion{};
    region->owner = &sizeClass;
    region->untouched = static_cast<char*>(memory) + kObjectRegionHead;
    region->resident = static_cast<char*>(memory) + kObjectRegionHead; // the head's page is touched already
    const std::size_t cells = (kObjectRegionBytes - kObjectRegionHead) / sizeClass.cellBytes;
    region->end = region->untouched + cells * sizeClass.cellBytes;
    linkRegion(sizeClass, region);
    return region;
}

// Makes the next step of the region's untouched cells resident, so the cell
// about to be given out is among them. A class that proved large has the
// step after that made ready on the helper thread meanwhile; where the
// helper is behind, the step is made here as before.
void makeResidentAhead(ObjectSizeClass& sizeClass, ObjectRegion* region)
{
    const auto regionStart = reinterpret_cast<std::uintptr_t>(region);
    char* const regionEnd = reinterpret_cast<char*>(regionStart + kObjectRegionBytes);
    char* const ready = region->readyAhead.load(std::memory_order_acquire);
    if (ready > region->resident)
        region->resident = ready;
    if (region->untouched > region->resident) {
        const std::uintptr_t from = reinterpret_cast<std::uintptr_t>(region->resident);
        std::uintptr_t to = reinterpret_cast<std::uintptr_t>(region->askedAhead);
        if (region->askedAhead <= region->resident) {
            to =
                std::min(regionStart + kObjectRegionBytes, (from + sizeClass.residentStep) & ~(kFirstResidentStep - 1));
            sizeClass.residentStep = std::min(kLargestResidentStep, sizeClass.residentStep * 2);
        } // else the helper is behind: what it was asked for is made here too, and no more
        odMakeResident(reinterpret_cast<void*>(from), to - from);
        region->resident = reinterpret_cast<char*>(to);
    }
    // A small class is not given room ahead that it may never use.
    if (sizeClass.residentStep < kLargestResidentStep || region->askedAhead > region->resident ||
        region->resident >= regionEnd)
        return;
    char* const next = std::min(regionEnd, region->resident + kReadyAheadStep);
    if (odAskPagesAhead(region, region->resident, next, &region->readyAhead))
        region->askedAhead = next;
}

} // namespace
#endif

void* odDbObjectAllocate(std::size_t bytes)
{
#ifdef ODDB_OBJECT_MEMORY_CHECKED
    return ::operator new(bytes);
#else
    if (bytes > kLargestPooled)
        return ::operator new(bytes);
    ObjectSizeClass& sizeClass = objectSizeClasses().classes[bytes == 0 ? 0 : (bytes - 1) / kObjectGrain];
    std::lock_guard<std::mutex> hold(sizeClass.lock);
    ObjectRegion* region = sizeClass.withRoom;
    if (!region && !(region = newRegion(sizeClass)))
        throw std::bad_alloc();
    if (region == sizeClass.spare)
        sizeClass.spare = nullptr;
    void* cell;
    if (region->freeCells) {
        cell = region->freeCells;
        region->freeCells = *static_cast<void**>(cell);
    } else {
        cell = region->untouched;
        region->untouched += sizeClass.cellBytes;
        if (region->untouched > region->resident)
            makeResidentAhead(sizeClass, region);
    }
    ++region->live;
    if (!region->freeCells && region->untouched == region->end)
        unlinkRegion(sizeClass, region);
    return cell;
#endif
}

void odGiveBackRoomAhead()
{
#ifndef ODDB_OBJECT_MEMORY_CHECKED
    static const std::uintptr_t pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (ObjectSizeClass& sizeClass : objectSizeClasses().classes) {
        std::lock_guard<std::mutex> hold(sizeClass.lock);
        sizeClass.residentStep = kFirstResidentStep;
        for (ObjectRegion* region = sizeClass.withRoom; region; region = region->next) {
            odForgetPagesAhead(region);
            // The page of the next cell to give out holds cells given out.
            char* const kept = reinterpret_cast<char*>(
                (reinterpret_cast<std::uintptr_t>(region->untouched) + pageBytes - 1) & ~(pageBytes - 1));
            char* const regionEnd = reinterpret_cast<char*>(region) + kObjectRegionBytes;
            char* const ahead = std::min(regionEnd, std::max({region->resident, region->askedAhead,
                                                              region->readyAhead.load(std::memory_order_acquire)}));
            if (ahead > kept)
                madvise(kept, static_cast<std::size_t>(ahead - kept), MADV_DONTNEED);
            const auto keptOrBefore = [kept](char* at) { return std::min(at, kept); };
            region->resident = std::max(region->untouched, keptOrBefore(region->resident));
            region->askedAhead = keptOrBefore(region->askedAhead);
            region->readyAhead.store(keptOrBefore(region->readyAhead.load(std::memory_order_relaxed)),
                                     std::memory_order_relaxed);
        }
    }
#endif
}

void odDbObjectFree(void* block, std::size_t bytes)
{
    if (!block)
        return;
#ifdef ODDB_OBJECT_MEMORY_CHECKED
    (void)bytes;
    ::operator delete(block);
#else
    if (bytes > kLargestPooled) {
        ::operator delete(block);
        return;
    }
    auto* region = reinterpret_cast<ObjectRegion*>(reinterpret_cast<std::uintptr_t>(block) &
                                                   ~(std::uintptr_t(kObjectRegionBytes) - 1));
    ObjectSizeClass& sizeClass = *region->owner;
    std::lock_guard<std::mutex> hold(sizeClass.lock);
    *static_cast<void**>(block) = region->freeCells;
    region->freeCells = block;
    --region->live;
    if (!region->listed)
        linkRegion(sizeClass, region);
    if (region->live != 0)
        return;
    if (!sizeClass.spare) {
        sizeClass.spare = region;
        return;
    }
    unlinkRegion(sizeClass, region);
    odForgetPagesAhead(region);
    region->~ObjectRegion();
    odFreeAlignedRegion(region, kObjectRegionBytes);
#endif
}

#pragma once

#include <cstddef>

// Under the address checker objects come from the plain allocator, so it
// still sees each one.
#if defined(__SANITIZE_ADDRESS__)
#define ODDB_OBJECT_MEMORY_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ODDB_OBJECT_MEMORY_CHECKED 1
#endif
#endif

// Memory for the objects of drawing databases.
//
// A drawing of a million lines is a million small objects of a handful of
// sizes. The general allocator adds a header to every block and rounds it
// up; here objects of one size share large regions instead, so a block
// costs exactly its size, rounded up to 8 bytes. A region whose objects
// are all gone goes back to the system.
//
// Blocks above a few hundred bytes, and every block in a build with the
// address checker (so it still sees misuse of freed objects), come from the
// general allocator. `bytes` given back must be the size asked for.
void* odDbObjectAllocate(std::size_t bytes);
void odDbObjectFree(void* block, std::size_t bytes);

// Gives the pages made resident ahead of use that no block has reached yet
// back to the system, in every size of object: a large read leaves a few
// hundred kilobytes of them, which only more objects of that size would use.
// A size that grows again makes its pages resident in small steps at first.
// Every block keeps what it holds.
void odGiveBackRoomAhead();

// Regions of `bytes` (a power of two, at least a system page) placed at a
// multiple of their own size, so what lives inside can find the region's
// start from its own address. Memory from the system: no allocator header.
// Regions up to a megabyte are cut from larger mappings of their size, each
// region still given back to the system alone. Null when the system has no
// more.
void* odAllocAlignedRegion(std::size_t bytes);
void odFreeAlignedRegion(void* region, std::size_t bytes);

// Makes the pages of [from, from + bytes), memory the caller is about to
// write, resident at once: one call to the system instead of a fault at each
// page's first store. What the pages hold is unchanged; a kernel that cannot
// do it leaves them to fault in one by one.
void odMakeResident(void* from, std::size_t bytes);

#include "platform/drawing/db/OdDbObjectMemory.h"
#include "platform/drawing/db/OdDbPagesAhead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace {

struct ObjectMemoryCase
{
    std::size_t bytes;
};

class ObjectMemoryTest : public ::testing::TestWithParam<ObjectMemoryCase>
{};

void FillObjectBlock(void* block, std::size_t bytes, std::uint32_t mark)
{
    auto* words = static_cast<std::uint32_t*>(block);
    for (std::size_t i = 0; i < bytes / sizeof(std::uint32_t); ++i)
        words[i] = mark;
}

bool ObjectBlockHolds(const void* block, std::size_t bytes, std::uint32_t mark)
{
    const auto* words = static_cast<const std::uint32_t*>(block);
    for (std::size_t i = 0; i < bytes / sizeof(std::uint32_t); ++i)
        if (words[i] != mark)
            return false;
    return true;
}

// Enough blocks to fill several regions of the smaller sizes: every block is
// aligned for any object, no two live blocks share a byte, and blocks given
// back in scattered order are handed out again without disturbing the rest.
TEST_P(ObjectMemoryTest, LiveBlocksNeverOverlapThroughFreeingAndReuse)
{
    const std::size_t bytes = GetParam().bytes;
    constexpr std::uint32_t kBlocks = 30000;
    std::vector<void*> blocks(kBlocks);
    for (std::uint32_t i = 0; i < kBlocks; ++i) {
        blocks[i] = odDbObjectAllocate(bytes);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(blocks[i]) % alignof(double), 0u) << i;
        FillObjectBlock(blocks[i], bytes, i);
    }
    for (std::uint32_t i = 0; i < kBlocks; i += 3) {
        odDbObjectFree(blocks[i], bytes);
        blocks[i] = nullptr;
    }
    for (std::uint32_t i = 0; i < kBlocks; i += 3) {
        blocks[i] = odDbObjectAllocate(bytes);
        FillObjectBlock(blocks[i], bytes, i + kBlocks);
    }
    for (std::uint32_t i = 0; i < kBlocks; ++i)
        ASSERT_TRUE(ObjectBlockHolds(blocks[i], bytes, i % 3 == 0 ? i + kBlocks : i)) << i;
    for (void* block : blocks)
        odDbObjectFree(block, bytes);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ObjectMemoryTest,
                         ::testing::Values(ObjectMemoryCase{8}, ObjectMemoryCase{16}, ObjectMemoryCase{40},
                                           ObjectMemoryCase{112}, ObjectMemoryCase{120}, ObjectMemoryCase{512},
                                           ObjectMemoryCase{513}, ObjectMemoryCase{4000}),
                         [](const auto& info) { return "Bytes" + std::to_string(info.param.bytes); });

// Regions of several sizes made in turn (small ones share larger mappings):
// each is aligned and whole, none overlaps another, and one given back
// leaves the others' contents as they were.
TEST(AlignedRegionTest, RegionsStartAtAMultipleOfTheirSizeAndStayApart)
{
    const std::size_t sizes[] = {std::size_t{1} << 15, std::size_t{1} << 16, std::size_t{1} << 20};
    std::vector<std::pair<void*, std::size_t>> regions;
    // Twenty of a megabyte: more than one shared mapping holds.
    for (int i = 0; i < 60; ++i) {
        const std::size_t bytes = i == 4 ? std::size_t{1} << 23 : sizes[i % std::size(sizes)];
        void* region = odAllocAlignedRegion(bytes);
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % bytes, 0u) << bytes;
        std::memset(region, 0x40 + i, bytes); // all of it is there to write
        regions.emplace_back(region, bytes);
    }
    for (std::size_t i = 0; i < regions.size(); i += 2)
        odFreeAlignedRegion(regions[i].first, regions[i].second);
    for (std::size_t i = 1; i < regions.size(); i += 2) {
        const auto* bytes = static_cast<const unsigned char*>(regions[i].first);
        const std::size_t size = regions[i].second;
        for (std::size_t at : {std::size_t{0}, size / 2, size - 1})
            ASSERT_EQ(bytes[at], 0x40 + i) << i << " at " << at;
        odFreeAlignedRegion(regions[i].first, size);
    }
}

// The helper that makes fresh pages ready ahead of their owner: what the
// owner stores meanwhile is kept, the work reports where it got to, and once
// forgotten it touches nothing, so the memory can go back to the system at
// once (a page touched after that would be a fault).
TEST(PagesAheadTest, KeepsWhatTheOwnerStoresAndLetsGoOnceForgotten)
{
    constexpr std::size_t kBytes = std::size_t{1} << 20;
    for (int round = 0; round < 8; ++round) {
        void* region = odAllocAlignedRegion(kBytes);
        ASSERT_NE(region, nullptr);
        char* const start = static_cast<char*>(region);
        std::atomic<char*> done{nullptr};
        if (!odAskPagesAhead(region, start, start + kBytes, &done)) {
            odFreeAlignedRegion(region, kBytes);
            GTEST_SKIP() << "no helper thread in this process";
        }
        for (std::size_t i = 0; i < kBytes; i += 512) // stored while the helper works
            start[i] = static_cast<char>(i / 512 + round);
        if (round % 2 == 0) {
            while (done.load(std::memory_order_acquire) != start + kBytes)
                std::this_thread::yield();
        }
        odForgetPagesAhead(region);
        for (std::size_t i = 0; i < kBytes; i += 512)
            ASSERT_EQ(start[i], static_cast<char>(i / 512 + round)) << i;
        odFreeAlignedRegion(region, kBytes);
    }
}

#if !defined(ODDB_OBJECT_MEMORY_CHECKED)
long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool PageResident(const void* at)
{
    static const std::uintptr_t pageBytes = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    unsigned char resident = 0;
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(at) & ~(pageBytes - 1));
    return mincore(page, 1, &resident) == 0 && (resident & 1) != 0;
}

// The pages a read made resident ahead of objects it never made go back to
// the system, and nothing made before or after loses what it holds.
TEST(ObjectMemoryReturnTest, RoomMadeResidentAheadGoesBackWithoutTouchingTheBlocks)
{
    constexpr std::size_t kBytes = 200; // a size no other test here uses
    constexpr std::size_t kAhead = 32 << 10;
    std::vector<void*> blocks;
    // Until a step ahead of the last block has just been made resident.
    while (blocks.size() < 50000 &&
           (blocks.size() < 2000 || !PageResident(static_cast<char*>(blocks.back()) + kAhead))) {
        blocks.push_back(odDbObjectAllocate(kBytes));
        FillObjectBlock(blocks.back(), kBytes, std::uint32_t(blocks.size()));
    }
    if (!PageResident(static_cast<char*>(blocks.back()) + kAhead)) {
        for (void* block : blocks)
            odDbObjectFree(block, kBytes);
        GTEST_SKIP() << "this system makes no pages resident ahead of use";
    }
    odGiveBackRoomAhead();
    EXPECT_FALSE(PageResident(static_cast<char*>(blocks.back()) + kAhead));
    for (int i = 0; i < 3000; ++i) {
        blocks.push_back(odDbObjectAllocate(kBytes));
        FillObjectBlock(blocks.back(), kBytes, std::uint32_t(blocks.size()));
    }
    for (std::size_t i = 0; i < blocks.size(); ++i)
        ASSERT_TRUE(ObjectBlockHolds(blocks[i], kBytes, std::uint32_t(i + 1))) << i;
    for (void* block : blocks)
        odDbObjectFree(block, kBytes);
}

// Closing a large drawing must give its memory back: regions whose blocks
// are all freed are returned to the system, not kept for later.
TEST(ObjectMemoryReturnTest, FreedRegionsGoBackToTheSystem)
{
    constexpr std::size_t kBytes = 112;
    constexpr std::size_t kBlocks = 600000; // about 64 MB
    std::vector<void*> blocks(kBlocks);
    const long before = ResidentKilobytes();
    for (void*& block : blocks) {
        block = odDbObjectAllocate(kBytes);
        std::memset(block, 1, kBytes);
    }
    const long full = ResidentKilobytes();
    ASSERT_GT(full - before, 50000) << "the blocks did not take the memory they should";
    for (void* block : blocks)
        odDbObjectFree(block, kBytes);
    const long after = ResidentKilobytes();
    EXPECT_LT(after - before, 8000) << "kept " << (after - before) << " kB of " << (full - before);
}
#endif

} // namespace

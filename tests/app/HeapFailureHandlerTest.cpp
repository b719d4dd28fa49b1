/*
 * Checks how a failed heap allocation is answered, with the effects counted instead of carried
 * out. A Recorder supplies the handler's hooks: a test sets the free memory and the presence of a
 * crash manager, calls onAllocationFailure() and then reads the counters. The recorder has to
 * outlive the handler, as its hooks point back into it. The last two tests do without it and
 * exercise the allocator object and the reading of memory figures directly.
 */
#include "app/CZrAllocImpl.h"
#include "app/HeapFailureHandler.h"
#include "platform/win/ProcessMemory.h"
#include "platform/win/WinConstants.h"

#include <gtest/gtest.h>

#include <barrier>
#include <chrono>
#include <functional>
#include <thread>

namespace {

struct Recorder
{
    // Atomic because two failing threads may run the hooks at the same time.
    std::atomic<int> reports{0};
    std::atomic<int> exits{0};
    std::atomic<int> flagSets{0};
    std::atomic<uint32_t> code{0};
    // 64 MiB must not exceed kPlentyOfMemory: the tests that keep this default expect the handler
    // to get past its memory check.
    uint64_t available = 64u << 20;
    bool crashManager = true;
    // Runs inside the report, while the handler is still reporting.
    std::function<void()> duringReport;

    HeapFailureHandler::Hooks hooks()
    {
        HeapFailureHandler::Hooks h;
        h.availableMemory = [this] { return std::optional<uint64_t>(available); };
        h.setOutOfMemoryFlag = [this](bool) { ++flagSets; };
        h.hasCrashManager = [this] { return crashManager; };
        h.makeCrashReport = [this](uint32_t c) {
            code = c;
            ++reports;
            if (duringReport)
                duringReport();
        };
        // Returns instead of ending the process, so the outcome and the counts can still be
        // checked.
        h.exitProcess = [this] { ++exits; };
        return h;
    }
};

TEST(HeapFailureHandler, PlentyOfMemoryLeavesTheFailureToTheAllocator)
{
    Recorder r;
    // A single byte above the limit already counts as plenty.
    r.available = HeapFailureHandler::kPlentyOfMemory + 1;
    HeapFailureHandler handler(r.hooks());
    EXPECT_EQ(handler.onAllocationFailure(), HeapFailureHandler::Outcome::LeftToAllocator);
    EXPECT_EQ(r.flagSets, 0) << "the out-of-memory flag stays clear";
    EXPECT_EQ(r.reports, 0);
}

TEST(HeapFailureHandler, WithoutCrashManagerTheFlagIsSetAndNothingReported)
{
    Recorder r;
    r.crashManager = false;
    HeapFailureHandler handler(r.hooks());
    EXPECT_EQ(handler.onAllocationFailure(), HeapFailureHandler::Outcome::NoCrashManager);
    EXPECT_EQ(r.flagSets, 1);
    EXPECT_EQ(r.reports, 0);
    EXPECT_FALSE(handler.reportRequested()) << "a crash manager installed later can still report";
}

TEST(HeapFailureHandler, ReportsOnceWhenTwoThreadsFailTogether)
{
    // A handler that has reported stays spent, so each round needs a new one to race for.
    for (int round = 0; round < 20; ++round) {
        Recorder r;
        HeapFailureHandler handler(r.hooks());
        std::barrier start(2);
        std::atomic<int> reported{0}, skipped{0};
        // The report lasts until the other failing thread has been turned away
        // or has started a report of its own.
        r.duringReport = [&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            // The report counter goes up before this wait starts, so a second report ends both
            // waits and shows in the count below; the deadline keeps the wait finite.
            while (skipped == 0 && r.reports < 2 && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
        };
        auto fail = [&] {
            start.arrive_and_wait();
            const auto outcome = handler.onAllocationFailure();
            (outcome == HeapFailureHandler::Outcome::Reported ? reported : skipped)++;
        };
        std::thread a(fail), b(fail);
        a.join();
        b.join();
        ASSERT_EQ(r.reports, 1) << "round " << round;
        EXPECT_EQ(r.exits, 1);
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(skipped, 1);
        EXPECT_EQ(r.code, STATUS_NO_MEMORY);
        EXPECT_EQ(handler.onAllocationFailure(), HeapFailureHandler::Outcome::AlreadyReported);
    }
}

TEST(CZrAllocImpl, PoolIsTheHeapAndNullFreeIsHarmless)
{
    CZrAllocImpl alloc;
    EXPECT_EQ(GetZrAlloc(), &alloc);
    // A request for zero bytes must still give a block that Free() accepts.
    void* block = alloc.Allocate(0);
    EXPECT_NE(block, nullptr);
    alloc.Free(block);
    alloc.Free(nullptr);
    EXPECT_TRUE(alloc.ShrinkAllPools());
    EXPECT_TRUE(zrShrinkAllPools());
}

TEST(ProcessMemory, ParsesTheSystemFigures)
{
    EXPECT_EQ(ProcessMemory::parseMemAvailable("MemTotal: 100 kB\nMemAvailable:   2048 kB\n"), 2048u * 1024u);
    EXPECT_FALSE(ProcessMemory::parseMemAvailable("MemTotal: 100 kB\n").has_value());
    EXPECT_FALSE(ProcessMemory::parseMemAvailable("MemAvailable: kB\n").has_value());
    // The ranges are hexadecimal: 0x3000 - 0x1000 = 0x2000 and 0x6000 - 0x5000 = 0x1000, together
    // 0x3000.
    EXPECT_EQ(ProcessMemory::sumMappings("1000-3000 r-xp 0 0:0 0 /bin/x\n5000-6000 rw-p\n"), 0x3000u);
    EXPECT_EQ(ProcessMemory::sumMappings(""), 0u);
    EXPECT_TRUE(ProcessMemory::available().has_value());
    EXPECT_GT(ProcessMemory::committed(), 0u);
}

} // namespace

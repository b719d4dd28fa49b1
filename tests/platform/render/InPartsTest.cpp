#include "platform/drawing/InParts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

// Memory that runs out on a helper thread reaches the caller, after every
// part has run and every thread has ended; an exception left on a thread of
// its own would end the whole program.
TEST(RunInParts, WhatAPartThrowsReachesTheCallerOnceEveryPartHasRun)
{
    for (const std::size_t failing : {std::size_t{0}, std::size_t{3}, std::size_t{7}}) {
        SCOPED_TRACE(failing);
        std::vector<std::atomic<int>> ran(8);
        EXPECT_THROW(RunInParts(8,
                                [&](std::size_t part) {
                                    ++ran[part];
                                    if (part == failing)
                                        throw std::bad_alloc();
                                }),
                     std::bad_alloc);
        for (std::size_t part = 0; part < ran.size(); ++part)
            EXPECT_EQ(ran[part].load(), 1) << "part " << part;
    }
}

TEST(RunInParts, RunsOfAFailingWorkAlsoReachTheCaller)
{
    std::atomic<std::size_t> items{0};
    EXPECT_THROW(RunInRuns(4, 1000, 10,
                           [&](std::size_t, std::size_t begin, std::size_t end) {
                               items += end - begin;
                               if (begin == 500)
                                   throw std::runtime_error("no room");
                           }),
                 std::runtime_error);
    EXPECT_GE(items.load(), 510u);
    std::atomic<std::size_t> all{0};
    RunInRuns(4, 1000, 10, [&](std::size_t, std::size_t begin, std::size_t end) { all += end - begin; });
    EXPECT_EQ(all.load(), 1000u);
}

} // namespace

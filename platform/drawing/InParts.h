#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

// Work split into independent parts, run on up to eight threads at once
// while the calling thread takes part 0 and then waits for the others. A
// part whose thread cannot be had is run on the calling thread. `work` is
// called once with each part number below `parts` and must touch nothing
// another part touches. What a part throws (memory running out, say) reaches
// the caller once every thread has ended: an exception left on a thread of
// its own would end the program. The other parts still run.
template <class Work>
void RunInParts(std::size_t parts, const Work& work)
{
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto guarded = [&](std::size_t part) {
        try {
            work(part);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    std::vector<std::thread> running;
    try {
        running.reserve(parts > 0 ? parts - 1 : 0);
    } catch (...) {
        // No room even for the list: every part on this thread.
    }
    for (std::size_t part = 1; part < parts; ++part) {
        if (running.size() < running.capacity()) {
            try {
                running.emplace_back(guarded, part);
                continue;
            } catch (const std::system_error&) {
                // No thread to be had: the part runs here.
            }
        }
        guarded(part);
    }
    if (parts > 0)
        guarded(0);
    for (std::thread& thread : running)
        thread.join();
    if (failure)
        std::rethrow_exception(failure);
}

// How many processors this process may run on: a process pinned to some of
// the machine's (or a machine shared out so) has fewer than the machine, and
// work split for more waits on the parts that find no processor free.
inline std::size_t ProcessorsForThisProcess()
{
#ifdef __linux__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return std::size_t(CPU_COUNT(&allowed));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// How many threads large work is split over here: the processors this
// process may use, at most eight.
inline std::size_t PartsForLargeWork()
{
    return std::clamp<std::size_t>(ProcessorsForThisProcess(), 1, 8);
}

// `count` items worked through on up to `threads` threads (the calling one
// among them) in runs of `run` items, each run taken by whichever thread is
// free first: a thread the machine leaves waiting holds up no more than its
// run. `work(thread, begin, end)` is called for each run; calls with the same
// thread number never overlap, so each thread may keep its own results.
template <class Work>
void RunInRuns(std::size_t threads, std::size_t count, std::size_t run, const Work& work)
{
    std::atomic<std::size_t> next{0};
    run = std::max<std::size_t>(run, 1);
    RunInParts(std::max<std::size_t>(threads, 1), [&](std::size_t thread) {
        for (std::size_t begin = next.fetch_add(run); begin < count; begin = next.fetch_add(run))
            work(thread, begin, std::min(count, begin + run));
    });
}

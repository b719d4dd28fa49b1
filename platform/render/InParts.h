#pragma once

#include <algorithm>
#include <cstddef>
#include <system_error>
#include <thread>
#include <vector>

// Work split into independent parts, run on up to eight threads at once
// while the calling thread takes part 0 and then waits for the others. A
// part whose thread cannot be had is run on the calling thread. `work` is
// called once with each part number below `parts` and must touch nothing
// another part touches.
template <class Work>
void RunInParts(std::size_t parts, const Work& work)
{
    std::vector<std::thread> running;
    running.reserve(parts > 0 ? parts - 1 : 0);
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            running.emplace_back([&work, part] { work(part); });
        } catch (const std::system_error&) {
            work(part);
        }
    }
    if (parts > 0)
        work(0);
    for (std::thread& thread : running)
        thread.join();
}

// How many threads large work is split over here: the machine's, at most eight.
inline std::size_t PartsForLargeWork()
{
    return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
}

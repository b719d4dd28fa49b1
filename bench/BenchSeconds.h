#pragma once

#include <chrono>
#include <functional>

// How long `work` took on the steady clock, in seconds: the benchmarks time
// the program's way and the plain baseline in turns with it and report the ratio.
inline double BenchSecondsOf(const std::function<void()>& work)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

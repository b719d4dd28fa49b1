// Add-on lists against a plain baseline in the same run: build, duplicate and
// free a ten-item list through positions 97, 101 and 103 against allocating
// and freeing the same blocks with the platform allocator directly
// ("interface_per_raw").
#include "bench/BenchSeconds.h"
#include "addon_api/CHRTWrapper.h"
#include "tests/support/DetachedAddOnInterface.h"
#include "platform/drawing/OdAlloc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

namespace {

constexpr int kCycles = 100000;

void BuildDuplicateFree(benchmark::State& state)
{
    DetachedInterface api;
    const double point[3] = {1, 2, 3};
    double interfaceTime = 0.0;
    double rawTime = 0.0;
    for (auto _ : state) {
        interfaceTime += BenchSecondsOf([&] {
            for (int i = 0; i < kCycles; ++i) {
                hrt_resbufW* list = api.BuildListW(5020, u"LINE", 8, u"0", 10, point, 11, point, 40, 2.5, 62, 1, 70, 0,
                                                   90, 7, 1, u"text", 5001, 1.0, 0);
                hrt_resbufW* copy = nullptr;
                api.DuplicateListW(list, &copy);
                api.FreeListW(list);
                api.FreeListW(copy);
            }
        });
        // The same blocks: ten records with their trailers, one header, three
        // texts, twice over.
        rawTime += BenchSecondsOf([&] {
            std::vector<void*> blocks;
            blocks.reserve(28);
            for (int i = 0; i < kCycles; ++i) {
                for (int copy = 0; copy < 2; ++copy) {
                    blocks.push_back(odrxAlloc(24));
                    for (int item = 0; item < 10; ++item)
                        blocks.push_back(odrxAlloc(56));
                    for (int text = 0; text < 3; ++text)
                        blocks.push_back(odrxAlloc(12));
                }
                for (void* block : blocks)
                    odrxFree(block);
                blocks.clear();
            }
        });
    }
    state.counters["interface_per_raw"] = rawTime > 0.0 ? interfaceTime / rawTime : 0.0;
}

} // namespace

BENCHMARK(BuildDuplicateFree)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

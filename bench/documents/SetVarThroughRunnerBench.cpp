// 100,000 SETVAR command strings through the command runner in one document,
// against the same sets made directly through the platform's variable
// dictionary on the same drawing, both measured in the same run. The figure
// that matters is the ratio. Both sides are timed by the CPU time of this
// thread, which load from other processes on a shared machine does not
// stretch (neither side waits for anything); the wall-clock ratio is reported
// beside it.

#include "bench/documents/BenchManagedDocument.h"
#include "documents/CommandRunner.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr int kSets = 100000;
constexpr int kBlock = 1000;

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void SetVarThroughRunner(benchmark::State& state)
{
    BenchManagedDocument one;
    CZrDocument* document = one.document;
    OdDbDatabase* drawing = one.drawing;

    std::vector<std::u16string> commands;
    for (int i = 0; i < kSets; ++i)
        commands.push_back(u"SETVAR CVPORT " + QString::number(2 + i % 50).toStdU16String() + u"\n");

    using Clock = std::chrono::steady_clock;
    double runnerSeconds = 0.0;
    double directSeconds = 0.0;
    double runnerWall = 0.0;
    double directWall = 0.0;
    for (auto _ : state) {
        // Runner and dictionary take turns a block at a time, so that whatever
        // the machine does meanwhile reaches both alike.
        int refused = 0;
        for (int block = 0; block < kSets; block += kBlock) {
            const int end = std::min(kSets, block + kBlock);
            Clock::time_point wallStart = Clock::now();
            double cpuStart = ThreadSeconds();
            for (int i = block; i < end; ++i) {
                OdResBufPtr result = RunExpressionArgs(true, document, nullptr, OdResBuf::kDxfText,
                                                       commands[std::size_t(i)].c_str(), OdResBuf::kRtNone);
                if (result.isNull() || result->restype() != OdRoadResult::kDone)
                    ++refused;
            }
            runnerSeconds += ThreadSeconds() - cpuStart;
            runnerWall += std::chrono::duration<double>(Clock::now() - wallStart).count();
            if (drawing->getCVPORT() != 2 + (end - 1) % 50)
                ++refused;

            wallStart = Clock::now();
            cpuStart = ThreadSeconds();
            for (int i = block; i < end; ++i) {
                OdSysVarInfoPtr entry = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(u"CVPORT")).get());
                OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<std::int16_t>(2 + i % 50));
                entry->setter(drawing, value.get());
            }
            directSeconds += ThreadSeconds() - cpuStart;
            directWall += std::chrono::duration<double>(Clock::now() - wallStart).count();
        }
        benchmark::DoNotOptimize(drawing->getCVPORT());
        // A runner that refused the commands would be timed doing nothing.
        if (refused != 0) {
            state.SkipWithError("SETVAR through the runner did not set the variable");
            break;
        }
    }
    state.counters["runner_s"] = runnerSeconds;
    state.counters["dictionary_s"] = directSeconds;
    state.counters["runner_per_dictionary"] = directSeconds > 0.0 ? runnerSeconds / directSeconds : 0.0;
    state.counters["runner_per_dictionary_wall"] = directWall > 0.0 ? runnerWall / directWall : 0.0;
}

BENCHMARK(SetVarThroughRunner)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

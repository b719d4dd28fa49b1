// Reading and writing variables by name through the platform's dictionary
// against calling the holder's member directly, in the same run; the
// counter "by_name_per_direct" is the ratio of the two times.
#include "bench/BenchSeconds.h"
#include "bench/BenchVariables.h"
#include "database/CZrDatabaseImpl.h"
#include "database/DatabaseServices.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/drawing/OdEditorImpl.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdInitialize.h"
#include "sysvars/dictionary/SystemVariableAccessors.h"
#include "sysvars/dictionary/SystemVariableDictionary.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>

namespace {

constexpr int kCalls = 200000;

// "direct" makes or unpacks the same result buffer a caller by name
// handles, so its ratio is the dictionary's own cost; "bare" is the member
// call alone.
void report(benchmark::State& state, double byName, double direct, double bare)
{
    state.counters["by_name_ns"] = byName * 1e9 / kCalls;
    state.counters["direct_ns"] = direct * 1e9 / kCalls;
    state.counters["bare_ns"] = bare * 1e9 / kCalls;
    state.counters["by_name_per_direct"] = direct > 0.0 ? byName / direct : 0.0;
    state.counters["by_name_per_bare"] = bare > 0.0 ? byName / bare : 0.0;
}

// Times kCalls calls of each of the three ways to the same variable on
// every iteration; each way is handed the call's index.
template <typename ByName, typename Direct, typename Bare>
void compareWays(benchmark::State& state, ByName byName, Direct direct, Bare bare)
{
    double byNameTime = 0.0;
    double directTime = 0.0;
    double bareTime = 0.0;
    for (auto _ : state) {
        byNameTime += BenchSecondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                byName(i);
        });
        directTime += BenchSecondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                direct(i);
        });
        bareTime += BenchSecondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                bare(i);
        });
    }
    report(state, byNameTime, directTime, bareTime);
}

void GetDocumentVariable(benchmark::State& state)
{
    BenchVariables environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"CMDECHO");
    compareWays(
        state, [&](int) { benchmark::DoNotOptimize(db.getSysVar(name)); },
        // The baseline hands out the same result a caller by name gets.
        [&](int) { benchmark::DoNotOptimize(OdResBuf::newRb(OdResBuf::kRtInt16, db.GetCMDECHO())); },
        [&](int) { benchmark::DoNotOptimize(db.GetCMDECHO()); });
}

void SetDocumentVariable(benchmark::State& state)
{
    BenchVariables environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"HPSCALE");
    compareWays(
        state,
        [&](int i) {
            const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + (i & 7));
            db.setSysVar(name, value.get());
        },
        [&](int i) {
            const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + (i & 7));
            benchmark::DoNotOptimize(db.SetHPSCALE(value->getDouble()));
        },
        [&](int i) { benchmark::DoNotOptimize(db.SetHPSCALE(1.0 + (i & 7))); });
}

void GetApplicationVariable(benchmark::State& state)
{
    BenchVariables environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"ZOOMFACTOR");
    compareWays(
        state, [&](int) { benchmark::DoNotOptimize(db.getSysVar(name)); },
        [&](int) {
            benchmark::DoNotOptimize(OdResBuf::newRb(OdResBuf::kRtInt16, environment.hostVariables.getZOOMFACTOR()));
        },
        [&](int) { benchmark::DoNotOptimize(environment.hostVariables.getZOOMFACTOR()); });
}

void SetApplicationVariable(benchmark::State& state)
{
    BenchVariables environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"ZOOMFACTOR");
    compareWays(
        state,
        [&](int i) {
            const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(10 + (i & 7)));
            db.setSysVar(name, value.get());
        },
        [&](int i) {
            const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(10 + (i & 7)));
            environment.hostVariables.setZOOMFACTOR(value->getInt16());
        },
        [&](int i) { environment.hostVariables.setZOOMFACTOR(std::int16_t(10 + (i & 7))); });
}

BENCHMARK(GetDocumentVariable)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SetDocumentVariable)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(GetApplicationVariable)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SetApplicationVariable)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

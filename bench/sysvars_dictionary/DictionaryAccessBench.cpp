// Reading and writing variables by name through the platform's dictionary
// against calling the holder's member directly, in the same run; the
// counter "by_name_per_direct" is the ratio of the two times.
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

// The program's dictionary over a fresh platform one, a drawing, and the
// host services that hold the application values.
struct Environment
{
    Environment()
    {
        services.folder = QStringLiteral("/tmp");
        dictionary = odrxCreateSysVarDictionary();
        oddbInstallPlatformSysVars(dictionary.get());
        registerSystemVariables();
        drawing = drawings.NewDatabase();
    }
    CZrDatabaseImpl& database() { return *drawing; }

    QuietDatabaseServices services;
    ScopedDatabaseServices servicesScope{&services};
    OdStaticRxObject<CZrHostAppServicesImpl> hostVariables;
    ScopedDictionaryHostServices hostScope{&hostVariables};
    OdStaticRxObject<ProgramDrawingHost> hostServices;
    OdRxDictionaryPtr dictionary;
    // Last: the drawing closes before the dictionary goes.
    ProgramDrawings drawings{hostServices};
    CZrDatabaseImpl* drawing = nullptr;
};

double secondsOf(const std::function<void()>& loop)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    loop();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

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

void GetDocumentVariable(benchmark::State& state)
{
    Environment environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"CMDECHO");
    double byName = 0.0;
    double direct = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        byName += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(db.getSysVar(name));
        });
        // The baseline hands out the same result a caller by name gets.
        direct += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(OdResBuf::newRb(OdResBuf::kRtInt16, db.GetCMDECHO()));
        });
        bare += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(db.GetCMDECHO());
        });
    }
    report(state, byName, direct, bare);
}

void SetDocumentVariable(benchmark::State& state)
{
    Environment environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"HPSCALE");
    double byName = 0.0;
    double direct = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        byName += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + (i & 7));
                db.setSysVar(name, value.get());
            }
        });
        direct += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtDouble, 1.0 + (i & 7));
                benchmark::DoNotOptimize(db.SetHPSCALE(value->getDouble()));
            }
        });
        bare += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(db.SetHPSCALE(1.0 + (i & 7)));
        });
    }
    report(state, byName, direct, bare);
}

void GetApplicationVariable(benchmark::State& state)
{
    Environment environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"ZOOMFACTOR");
    double byName = 0.0;
    double direct = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        byName += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(db.getSysVar(name));
        });
        direct += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(
                    OdResBuf::newRb(OdResBuf::kRtInt16, environment.hostVariables.getZOOMFACTOR()));
        });
        bare += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                benchmark::DoNotOptimize(environment.hostVariables.getZOOMFACTOR());
        });
    }
    report(state, byName, direct, bare);
}

void SetApplicationVariable(benchmark::State& state)
{
    Environment environment;
    CZrDatabaseImpl& db = environment.database();
    const OdString name(u"ZOOMFACTOR");
    double byName = 0.0;
    double direct = 0.0;
    double bare = 0.0;
    for (auto _ : state) {
        byName += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(10 + (i & 7)));
                db.setSysVar(name, value.get());
            }
        });
        direct += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                const OdResBufPtr value = OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(10 + (i & 7)));
                environment.hostVariables.setZOOMFACTOR(value->getInt16());
            }
        });
        bare += secondsOf([&] {
            for (int i = 0; i < kCalls; ++i)
                environment.hostVariables.setZOOMFACTOR(std::int16_t(10 + (i & 7)));
        });
    }
    report(state, byName, direct, bare);
}

BENCHMARK(GetDocumentVariable)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SetDocumentVariable)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(GetApplicationVariable)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SetApplicationVariable)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

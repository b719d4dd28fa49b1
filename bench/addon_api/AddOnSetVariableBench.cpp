// Setting a system variable from an add-on against the plain set in the same
// run: 100,000 sets of USERI1 through position 147 (conversion, dictionary
// look-up, validation, undo record) against handing the same values to the
// variable dictionary's setter directly ("interface_per_direct").
#include "bench/addon_api/AddOnBenchDrawing.h"
#include "platform/drawing/OdResBuf.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kSets = 100000;

void SetVariableAgainstDictionary(benchmark::State& state)
{
    AddOnBenchDrawing drawing;
    OdRxDictionaryPtr dictionary = odrxSysVarDictionary();
    OdSysVarInfoPtr entry =
        dictionary.isNull() ? OdSysVarInfoPtr() : OdSysVarInfo::cast(dictionary->getAt(OdString(u"USERI1")).get());
    if (drawing.api == nullptr || drawing.database == nullptr || entry.isNull() || entry->setter == nullptr) {
        state.SkipWithError("no drawing with an interface object and a variable dictionary");
        return;
    }
    hrt_resbufW value;
    std::memset(&value, 0, sizeof(value));
    value.restype = HRTRT_SHORT;
    double interfaceTime = 0.0, directTime = 0.0;
    for (auto _ : state) {
        int refused = 0;
        // Every set changes the value, so none is skipped as unchanged.
        interfaceTime += BenchSecondsOf([&] {
            for (int i = 0; i < kSets; ++i) {
                value.resval.rint = static_cast<int16_t>(i % 1000 + 1);
                if (drawing.api->SetVariableW(u"USERI1", &value) != HRT_NORM)
                    ++refused;
            }
        });
        if (refused != 0) {
            state.SkipWithError("the interface refused a set");
            break;
        }
        directTime += BenchSecondsOf([&] {
            for (int i = 0; i < kSets; ++i) {
                OdResBufPtr direct = OdResBuf::newRb(OdResBuf::kRtInt16, static_cast<std::int16_t>(i % 1000 + 2));
                entry->setter(drawing.database, direct.get());
            }
        });
        benchmark::DoNotOptimize(drawing.database->getSysVar(OdString(u"USERI1")));
    }
    state.counters["interface_per_direct"] = directTime > 0.0 ? interfaceTime / directTime : 0.0;
}

} // namespace

BENCHMARK(SetVariableAgainstDictionary)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

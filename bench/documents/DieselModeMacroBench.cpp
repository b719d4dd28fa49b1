// 100,000 evaluations of a status-bar mode macro (four $(getvar,...) and an
// $(if,...)) for one drawing, against the same four reads made directly
// through the platform's variable dictionary, both measured in the same run.
// The figure that matters is the ratio.

#include "bench/documents/BenchManagedDocument.h"
#include "documents/CZrDIESELParser.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdSysVarInfo.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/kernel/CZrUtils.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kEvaluations = 100000;
const char16_t* const kNames[] = {u"CVPORT", u"LTSCALE", u"GRIDMODE", u"SNAPMODE"};

void DieselModeMacro(benchmark::State& state)
{
    BenchManagedDocument one;
    CZrDocument* document = one.document;
    OdDbDatabase* drawing = one.drawing;

    const CZrString macro(u"V$(getvar,cvport) L$(getvar,ltscale) $(if,$(getvar,gridmode),GRID,) "
                          u"$(if,$(getvar,snapmode),SNAP)");
    CZrDIESELParser parser(document, true);
    using Clock = std::chrono::steady_clock;
    double dieselSeconds = 0.0;
    double directSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point dieselStart = Clock::now();
        CZrString shown;
        for (int i = 0; i < kEvaluations; ++i)
            shown = parser.Evaluate(macro);
        dieselSeconds += std::chrono::duration<double>(Clock::now() - dieselStart).count();
        // An evaluation that failed would be timed writing a marker.
        if (shown.toQString().contains(QLatin1Char('$'))) {
            state.SkipWithError("the mode macro did not evaluate");
            break;
        }

        const Clock::time_point directStart = Clock::now();
        std::size_t length = 0;
        for (int i = 0; i < kEvaluations; ++i)
            for (const char16_t* name : kNames) {
                OdSysVarInfoPtr entry = OdSysVarInfo::cast(odrxSysVarDictionary()->getAt(OdString(name)).get());
                OdResBufPtr value = entry->getter(drawing);
                length += CZrUtils::ConvertToString(value.get()).toQString().size();
            }
        directSeconds += std::chrono::duration<double>(Clock::now() - directStart).count();
        benchmark::DoNotOptimize(length);
    }
    state.counters["diesel_s"] = dieselSeconds;
    state.counters["dictionary_s"] = directSeconds;
    state.counters["diesel_per_dictionary"] = directSeconds > 0.0 ? dieselSeconds / directSeconds : 0.0;
}

BENCHMARK(DieselModeMacro)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

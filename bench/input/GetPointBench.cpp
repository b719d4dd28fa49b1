// 100,000 point requests of a document's input engine answered from queued
// typed points, against 100,000 readings of the same texts with the drawing's
// units formatter alone, both measured in the same run. The figure that
// matters is the ratio: what a request costs beyond reading its answer.

#include "BenchEngine.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrExpressionParser.h"
#include "platform/kernel/CZrUnitsFormatter.h"
#include "tests/support/QuietProgramDrawings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

constexpr int kRequests = 100000;

// Queues every typed point as one chain of string buffers, lets the engine answer all requests
// from it, then has the formatter read the same texts. Building the texts and the chain stays
// outside both timings.
void GetPointFromQueuedTokens(benchmark::State& state)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    BenchDocument document;
    document.AttachDatabase(OdRxObjectPtr(database));
    QuietHost quiet;
    // The engine is given the addresses of the document and the host, so both are declared before
    // it and outlive it.
    CZrUserIOImpl engine(&document, &quiet);

    std::vector<CZrString> texts;
    // For example, i = 100 gives "3,11". As 97 and 89 share no factor, a text comes back only
    // after 8,633 requests.
    for (int i = 0; i < kRequests; ++i)
        texts.push_back(CZrString(QStringLiteral("%1,%2").arg(i % 97).arg(i % 89)));
    const CZrString prompt = engine.BuildPrompt(CZrString(u"Specify point"));

    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0;
    double formatterSeconds = 0.0;
    for (auto _ : state) {
        OdResBufPtr head = OdResBuf::newRb(OdResBuf::kRtString, OdString(texts[0].str()));
        // The smart pointer next goes away each turn, so the raw tail relies on the chain keeping
        // the buffer just linked to it.
        OdResBuf* tail = head.get();
        for (int i = 1; i < kRequests; ++i) {
            OdResBufPtr next = OdResBuf::newRb(OdResBuf::kRtString, OdString(texts[size_t(i)].str()));
            tail->setNext(next.get());
            tail = next.get();
        }
        CZrExpressionParser parser(&document, head);
        engine.SetParameterParser(&parser);

        const Clock::time_point engineStart = Clock::now();
        int refused = 0;
        OdGePoint3d point;
        for (int i = 0; i < kRequests; ++i)
            if (engine.GetPoint(prompt, nullptr, nullptr, &point, nullptr, CZrString(), false, nullptr, nullptr) !=
                OdRoadResult::kNormal)
                ++refused;
        engineSeconds += std::chrono::duration<double>(Clock::now() - engineStart).count();
        // The parser lives only for this pass; the engine must drop its pointer before the parser
        // is destroyed, also when the check below breaks out.
        engine.SetParameterParser(nullptr);
        // The last request, i = 99,999, must give x = 89, so a queue that slipped out of step is
        // likely to show here. The check comes before the formatter's loop, which overwrites
        // point.
        if (refused != 0 || point.x != double((kRequests - 1) % 97)) {
            state.SkipWithError("the engine did not answer every request with its point");
            break;
        }

        CZrUnitsFormatter* units = database->GetUnitsFormatter();
        const Clock::time_point formatterStart = Clock::now();
        for (const CZrString& text : texts)
            units->StringToPoint(point, text);
        formatterSeconds += std::chrono::duration<double>(Clock::now() - formatterStart).count();
        benchmark::DoNotOptimize(point);
    }
    state.counters["engine_s"] = engineSeconds;
    state.counters["formatter_s"] = formatterSeconds;
    // Stays 0 when the check above broke out before the formatter was timed.
    state.counters["engine_per_formatter"] = formatterSeconds > 0.0 ? engineSeconds / formatterSeconds : 0.0;
}

} // namespace

BENCHMARK(GetPointFromQueuedTokens)->Iterations(1)->Unit(benchmark::kMillisecond);

// What the variant costs over the plain value. Each conversion is measured
// beside a baseline that builds the same plain value in the same run; compare
// the "ratio" counters (variant time / baseline time), not absolute times.
#include "platform/kernel/CZrResBufVariant.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// Times `work` and `baseline` in alternation and reports ns per operation of
// both and their ratio, so both halves see the same machine load.
template <class Work, class Baseline>
void measure(benchmark::State& state, Work work, Baseline baseline)
{
    using Clock = std::chrono::steady_clock;
    constexpr int kBatch = 256;
    Clock::duration workTime{}, baseTime{};
    int64_t batches = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            work(i);
        auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i)
            baseline(i);
        auto t2 = Clock::now();
        workTime += t1 - t0;
        baseTime += t2 - t1;
        ++batches;
    }
    const double ops = double(batches) * kBatch;
    const double workNs = std::chrono::duration<double, std::nano>(workTime).count() / ops;
    const double baseNs = std::chrono::duration<double, std::nano>(baseTime).count() / ops;
    state.counters["variant_ns"] = workNs;
    state.counters["baseline_ns"] = baseNs;
    state.counters["ratio"] = baseNs > 0 ? workNs / baseNs : 0.0;
}

void IntegerToAndFromBuffer(benchmark::State& state)
{
    measure(
        state,
        [](int i) {
            CZrResBufVariant v{int32_t(i)};
            OdResBufPtr rb = v.GetResBuf();
            CZrResBufVariant back(rb, nullptr);
            benchmark::DoNotOptimize(static_cast<int32_t>(back));
        },
        [](int i) {
            int32_t plain = i;
            benchmark::DoNotOptimize(plain);
        });
}

void RealToAndFromBuffer(benchmark::State& state)
{
    measure(
        state,
        [](int i) {
            CZrResBufVariant v(double(i) * 0.5);
            CZrResBufVariant back(v.GetResBuf(), nullptr);
            benchmark::DoNotOptimize(static_cast<double>(back));
        },
        [](int i) {
            double plain = double(i) * 0.5;
            benchmark::DoNotOptimize(plain);
        });
}

void StringToAndFromBuffer(benchmark::State& state)
{
    const OdString text(u"ANNOTATIVESCALE");
    measure(
        state,
        [&](int) {
            CZrResBufVariant v(text);
            CZrResBufVariant back(v.GetResBuf(), nullptr);
            benchmark::DoNotOptimize(static_cast<OdString>(back));
        },
        [&](int) {
            OdString plain(text);
            benchmark::DoNotOptimize(plain);
        });
}

void PointToAndFromBuffer(benchmark::State& state)
{
    measure(
        state,
        [](int i) {
            CZrResBufVariant v(OdGePoint3d(i, i + 1, i + 2));
            CZrResBufVariant back(v.GetResBuf(), nullptr);
            benchmark::DoNotOptimize(static_cast<OdGePoint3d>(back));
        },
        [](int i) {
            OdGePoint3d plain(i, i + 1, i + 2);
            benchmark::DoNotOptimize(plain);
        });
}

void BoolToAndFromBuffer(benchmark::State& state)
{
    measure(
        state,
        [](int i) {
            CZrResBufVariant v((i & 1) != 0);
            CZrResBufVariant back(v.GetResBuf(), nullptr);
            benchmark::DoNotOptimize(static_cast<bool>(back));
        },
        [](int i) {
            bool plain = (i & 1) != 0;
            benchmark::DoNotOptimize(plain);
        });
}

BENCHMARK(IntegerToAndFromBuffer);
BENCHMARK(RealToAndFromBuffer);
BENCHMARK(StringToAndFromBuffer);
BENCHMARK(PointToAndFromBuffer);
BENCHMARK(BoolToAndFromBuffer);

} // namespace

BENCHMARK_MAIN();

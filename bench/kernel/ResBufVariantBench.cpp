// What the variant costs over doing its job the plain way. The variant puts
// a value into a freshly allocated, typed result buffer and reads it back;
// the baseline does the same with a plain tagged box on the heap (allocated,
// filled, read back through its tag, freed), in the same run. The box's
// pointer escapes, so the compiler can neither fold nor skip it. Compare the
// "ratio" counters (variant time / baseline time), not absolute times.
#include "platform/kernel/CZrResBufVariant.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <variant>

namespace {

// The plain way of carrying a value of one of several types.
using PlainValue = std::variant<int32_t, double, bool, OdString, OdGePoint3d>;

// Boxes `value` on the heap and reads it back as a T.
template <class T>
T throughPlainBox(T value)
{
    auto box = std::make_unique<PlainValue>(std::move(value));
    benchmark::DoNotOptimize(box.get());
    benchmark::ClobberMemory();
    return std::get<T>(*box);
}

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
        [](int i) { benchmark::DoNotOptimize(throughPlainBox(int32_t(i))); });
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
        [](int i) { benchmark::DoNotOptimize(throughPlainBox(double(i) * 0.5)); });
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
        [&](int) { benchmark::DoNotOptimize(throughPlainBox(text)); });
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
        [](int i) { benchmark::DoNotOptimize(throughPlainBox(OdGePoint3d(i, i + 1, i + 2))); });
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
        [](int i) { benchmark::DoNotOptimize(throughPlainBox((i & 1) != 0)); });
}

BENCHMARK(IntegerToAndFromBuffer);
BENCHMARK(RealToAndFromBuffer);
BENCHMARK(StringToAndFromBuffer);
BENCHMARK(PointToAndFromBuffer);
BENCHMARK(BoolToAndFromBuffer);

} // namespace

BENCHMARK_MAIN();

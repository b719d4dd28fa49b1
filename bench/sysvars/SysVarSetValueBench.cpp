// Cost of setting and reading application variables through their objects
// (SetValue: comparison, broadcasts skipped without an editor, no record
// without an active drawing, store), set against writing and reading plain
// members of the same types in the same run. Reported per call and as the
// ratio to the plain baseline.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/kernel/CZrString.h"
#include "sysvars/CZrSysVariable.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

constexpr int kCalls = 1000000;

struct Variables
{
    OdStaticRxObject<CZrSysVariable<0x1023, short>> shortVar;
    OdStaticRxObject<CZrSysVariable<0x1045, std::int32_t>> longVar;
    OdStaticRxObject<CZrSysVariable<0x1066, double>> doubleVar;
    OdStaticRxObject<CZrSysVariable<0x1026, bool>> boolVar;
    OdStaticRxObject<CZrSysVariable<0x1030, OdString>> stringVar;
};

struct PlainMembers
{
    short shortVar = 0;
    std::int32_t longVar = 0;
    double doubleVar = 0;
    bool boolVar = false;
    OdString stringVar;
};

const OdString kTexts[2] = {OdString(u"simplex.shx"), OdString(u"txt.shx")};

// One round of the mix: five changing sets and five reads.
double variableRound(Variables& v, int i, const CZrString& name)
{
    CZrSysVariable<0x1023, short>::SetValue(&v.shortVar, static_cast<short>(i & 0x7FFF), name, true, nullptr);
    CZrSysVariable<0x1045, std::int32_t>::SetValue(&v.longVar, i, name, true, nullptr);
    CZrSysVariable<0x1066, double>::SetValue(&v.doubleVar, i * 0.5, name, true, nullptr);
    CZrSysVariable<0x1026, bool>::SetValue(&v.boolVar, (i & 1) != 0, name, true, nullptr);
    CZrSysVariable<0x1030, OdString>::SetValue(&v.stringVar, kTexts[i & 1], name, true, nullptr);
    return CZrSysVariable<0x1023, short>::GetValue(&v.shortVar) +
           CZrSysVariable<0x1045, std::int32_t>::GetValue(&v.longVar) +
           CZrSysVariable<0x1066, double>::GetValue(&v.doubleVar) + CZrSysVariable<0x1026, bool>::GetValue(&v.boolVar) +
           CZrSysVariable<0x1030, OdString>::GetValue(&v.stringVar).getLength();
}

double plainRound(PlainMembers& p, int i)
{
    p.shortVar = static_cast<short>(i & 0x7FFF);
    p.longVar = i;
    p.doubleVar = i * 0.5;
    p.boolVar = (i & 1) != 0;
    p.stringVar = kTexts[i & 1];
    return p.shortVar + p.longVar + p.doubleVar + p.boolVar + OdString(p.stringVar).getLength();
}

template <class Round>
double secondsFor(Round round)
{
    const auto start = std::chrono::steady_clock::now();
    double sink = 0;
    for (int i = 0; i < kCalls / 5; ++i)
        sink += round(i);
    benchmark::DoNotOptimize(sink);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_SetValueMixAgainstPlainMembers(benchmark::State& state)
{
    const CZrString name(u"BENCH");
    Variables variables;
    PlainMembers plain;
    double variableSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        plainSeconds += secondsFor([&](int i) { return plainRound(plain, i); });
        variableSeconds += secondsFor([&](int i) { return variableRound(variables, i, name); });
    }
    const double calls = static_cast<double>(state.iterations()) * kCalls;
    state.counters["variable_ns_per_call"] = variableSeconds * 1e9 / calls;
    state.counters["plain_ns_per_call"] = plainSeconds * 1e9 / calls;
    state.counters["ratio_to_plain"] = variableSeconds / plainSeconds;
}
BENCHMARK(BM_SetValueMixAgainstPlainMembers)->Unit(benchmark::kMillisecond)->Iterations(3);

// The unchanged path: every variable of the mix set to the value it holds,
// against plain members compared and left alone the same way, per round of
// five. The values come from memory the compiler cannot see into and the
// stores may have changed behind it, so neither loop folds to nothing.
void BM_UnchangedSetValue(benchmark::State& state)
{
    const CZrString name(u"BENCH");
    Variables variables;
    PlainMembers plain;
    variableRound(variables, 1, name);
    plainRound(plain, 1);
    PlainMembers same;
    plainRound(same, 1);
    double variableSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        plainSeconds += secondsFor([&](int) {
            benchmark::DoNotOptimize(&same);
            benchmark::ClobberMemory();
            int changed = 0;
            auto keep = [&changed](auto& member, const auto& value) {
                if (member != value) {
                    member = value;
                    ++changed;
                }
            };
            keep(plain.shortVar, same.shortVar);
            keep(plain.longVar, same.longVar);
            keep(plain.doubleVar, same.doubleVar);
            keep(plain.boolVar, same.boolVar);
            keep(plain.stringVar, same.stringVar);
            return double(changed);
        });
        variableSeconds += secondsFor([&](int) {
            benchmark::DoNotOptimize(&same);
            benchmark::ClobberMemory();
            int kept = 0;
            kept += CZrSysVariable<0x1023, short>::SetValue(&variables.shortVar, same.shortVar, name, true, nullptr);
            kept +=
                CZrSysVariable<0x1045, std::int32_t>::SetValue(&variables.longVar, same.longVar, name, true, nullptr);
            kept += CZrSysVariable<0x1066, double>::SetValue(&variables.doubleVar, same.doubleVar, name, true, nullptr);
            kept += CZrSysVariable<0x1026, bool>::SetValue(&variables.boolVar, same.boolVar, name, true, nullptr);
            kept +=
                CZrSysVariable<0x1030, OdString>::SetValue(&variables.stringVar, same.stringVar, name, true, nullptr);
            return double(kept);
        });
    }
    const double rounds = static_cast<double>(state.iterations()) * kCalls / 5;
    state.counters["variable_ns_per_round"] = variableSeconds * 1e9 / rounds;
    state.counters["plain_ns_per_round"] = plainSeconds * 1e9 / rounds;
    state.counters["ratio_to_plain"] = variableSeconds / plainSeconds;
}
BENCHMARK(BM_UnchangedSetValue)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

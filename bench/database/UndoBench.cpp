// Undo recording and replay measured against the cheapest possible store of
// the same bytes, a plain vector, in the same run: compare the ratios, not the
// absolute times.
#include "database/CZrUndoRecordStore.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <cstring>
#include <vector>

namespace {

constexpr int kRecords = 1'000'000;

// A variable record as the database writes it: class tag, 16-bit opcode,
// variant type code and a double.
struct VariableRecord
{
    char bytes[8 + 2 + 2 + 8];
};

VariableRecord MakeRecord(int i)
{
    VariableRecord r{};
    const std::uint16_t opcode = 0x1003;
    const std::uint16_t type = 5001;
    const double value = i * 0.5;
    std::memcpy(r.bytes + 8, &opcode, 2);
    std::memcpy(r.bytes + 10, &type, 2);
    std::memcpy(r.bytes + 12, &value, 8);
    return r;
}

void BM_PlainVectorBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<VariableRecord> records;
        for (int i = 0; i < kRecords; ++i)
            records.push_back(MakeRecord(i));
        double sum = 0;
        while (!records.empty()) {
            double v;
            std::memcpy(&v, records.back().bytes + 12, 8);
            sum += v;
            records.pop_back();
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void RecordAndReplay(benchmark::State& state, std::uint32_t budget)
{
    QTemporaryDir dir;
    for (auto _ : state) {
        CZrUndoRecordStore store(budget, [&] { return dir.path(); });
        for (int i = 0; i < kRecords; ++i) {
            const VariableRecord r = MakeRecord(i);
            store.Push(r.bytes, sizeof r.bytes, 0);
        }
        double sum = 0;
        QByteArray data;
        std::uint8_t option = 0;
        while (store.Pop(data, option)) {
            double v;
            std::memcpy(&v, data.constData() + 12, 8);
            sum += v;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_UndoStoreInMemory(benchmark::State& state)
{
    RecordAndReplay(state, CZrUndoRecordStore::kDefaultBudget);
}

void BM_UndoStoreSpilling(benchmark::State& state)
{
    // A budget of about 4 MiB: most records pass through the spill file.
    RecordAndReplay(state, 4u << 20);
}

} // namespace

BENCHMARK(BM_PlainVectorBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStoreInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoStoreSpilling)->Unit(benchmark::kMillisecond);

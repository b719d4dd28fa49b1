// Recording and replaying one million variable changes through the drawing
// database (set operation, undo record, spill-capable controller, replay by
// opcode) against the same changes kept in a plain undo log: each set writes
// the variable and logs which one changed and its old value, and the undo
// walks the log newest first putting every old value back. Both run in turns
// in the same benchmark; compare the ratio, not absolute times.
#include "bench/BenchSeconds.h"
#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DatabaseServices.h"
#include "tests/support/QuietDatabaseServices.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <benchmark/benchmark.h>

#include <QDir>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

constexpr int kChanges = 1'000'000;

class BenchHostServices : public OdDbHostAppServices
{
public:
    OdDbUndoControllerPtr newUndoController() override { return CZrUndoControllerImpl::createObject(); }
    OdRxClass* databaseClass() const override { return CZrDatabaseImpl::desc(); }
};

// A drawing's variables kept the plain way, with their undo log.
struct PlainVariables
{
    double values[8] = {};
    struct Change
    {
        std::uint16_t variable;
        double before;
    };
    std::vector<Change> log;

    void set(std::uint16_t variable, double value)
    {
        log.push_back({variable, values[variable]});
        values[variable] = value;
    }
    void undo()
    {
        for (auto change = log.rbegin(); change != log.rend(); ++change)
            values[change->variable] = change->before;
        log.clear();
    }
};

constexpr std::uint16_t kCircleRadius = 3;

void BM_DatabaseRecordAndUndo(benchmark::State& state)
{
    if (!CZrDatabaseImpl::desc())
        CZrDatabaseImpl::rxInit();
    QuietDatabaseServices services;
    services.folder = QDir::tempPath();
    ScopedDatabaseServices scope(&services);
    OdStaticRxObject<BenchHostServices> host;
    double databaseSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        plainSeconds += BenchSecondsOf([] {
            PlainVariables plain;
            for (int i = 1; i <= kChanges; ++i) {
                plain.set(kCircleRadius, double(i));
                benchmark::DoNotOptimize(plain.values);
            }
            plain.undo();
            benchmark::DoNotOptimize(plain.values);
        });
        OdDbDatabasePtr holder = host.createDatabase(true);
        auto* db = static_cast<CZrDatabaseImpl*>(holder.get());
        databaseSeconds += BenchSecondsOf([&] {
            db->StartCommandUndoRecord(CZrString(u"_BENCH"));
            for (int i = 1; i <= kChanges; ++i)
                db->SetCIRCLERAD(double(i));
            db->undo();
        });
        if (db->GetCIRCLERAD() != 0.0)
            state.SkipWithError("the undo did not restore the first value");
    }
    const double changes = double(state.iterations()) * kChanges;
    state.counters["database_ns_per_change"] = databaseSeconds * 1e9 / changes;
    state.counters["plain_log_ns_per_change"] = plainSeconds * 1e9 / changes;
    state.counters["ratio_to_plain_log"] = databaseSeconds / plainSeconds;
}

} // namespace

BENCHMARK(BM_DatabaseRecordAndUndo)->Unit(benchmark::kMillisecond)->Iterations(3);

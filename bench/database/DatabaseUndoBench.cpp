// Recording and replaying one million variable changes through the drawing
// database (set operation, undo record, spill-capable controller, replay by
// opcode) against the same changes kept in a plain undo log: each set writes
// the variable and logs which one changed and its old value, and the undo
// walks the log newest first putting every old value back. Both run in turns
// in the same benchmark; compare the ratio, not absolute times.
#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DatabaseServices.h"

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

class QuietServices : public DatabaseServices
{
public:
    void WriteToCommandWindow(const CZrString&) override {}
    void WriteLineToCommandWindow(const CZrString&) override {}
    int MessageBox(const CZrString&, const CZrString&, int) override { return 1; }
    const OdRxObject* ActiveDocumentDatabase() override { return nullptr; }
    CZrString ActiveCommandName() override { return {}; }
    CZrString ProgramName() override { return {}; }
    QString TemporaryFolder() override { return QDir::tempPath(); }
    bool HasDocument(const OdRxObject*) override { return false; }
    short CommandActiveOf(const OdRxObject*) override { return 0; }
    CZrString CommandNamesOf(const OdRxObject*) override { return {}; }
    CZrString LastCommandOf(const OdRxObject*) override { return {}; }
    void DialogClosed(const OdRxObject*) override {}
    QStringList DrawingsPaths() override { return {}; }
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

double secondsOf(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_DatabaseRecordAndUndo(benchmark::State& state)
{
    if (!CZrDatabaseImpl::desc())
        CZrDatabaseImpl::rxInit();
    QuietServices services;
    ScopedDatabaseServices scope(&services);
    OdStaticRxObject<BenchHostServices> host;
    double databaseSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        plainSeconds += secondsOf([] {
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
        databaseSeconds += secondsOf([&] {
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

// Recording and replaying one million variable changes through the drawing
// database (set operation, undo record, spill-capable controller, replay by
// opcode) against storing the same values in a plain vector and reading them
// back newest first, in the same run: compare the ratio, not absolute times.
#include "database/CZrDatabaseImpl.h"
#include "database/CZrUndoControllerImpl.h"
#include "database/DatabaseServices.h"

#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbHostAppServices.h"

#include <benchmark/benchmark.h>

#include <QDir>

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

void BM_PlainVectorOfValues(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<double> values;
        double current = 0;
        for (int i = 1; i <= kChanges; ++i) {
            values.push_back(current);
            current = i;
        }
        while (!values.empty()) {
            current = values.back();
            values.pop_back();
        }
        benchmark::DoNotOptimize(current);
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}

void BM_DatabaseRecordAndUndo(benchmark::State& state)
{
    if (!CZrDatabaseImpl::desc())
        CZrDatabaseImpl::rxInit();
    QuietServices services;
    ScopedDatabaseServices scope(&services);
    OdStaticRxObject<BenchHostServices> host;
    for (auto _ : state) {
        OdDbDatabasePtr holder = host.createDatabase(true);
        auto* db = static_cast<CZrDatabaseImpl*>(holder.get());
        db->StartCommandUndoRecord(CZrString(u"_BENCH"));
        for (int i = 1; i <= kChanges; ++i)
            db->SetCIRCLERAD(double(i));
        db->undo();
        if (db->GetCIRCLERAD() != 0.0)
            state.SkipWithError("the undo did not restore the first value");
    }
    state.SetItemsProcessed(state.iterations() * kChanges);
}

} // namespace

BENCHMARK(BM_PlainVectorOfValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseRecordAndUndo)->Unit(benchmark::kMillisecond)->Iterations(1);

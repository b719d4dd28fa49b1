// The drawing data a clipboard copy makes of all 100,000 entities of a
// drawing, set against writing that drawing's DXF once in the same run.

#include "bench/BenchEntities.h"
#include "platform/commands/ClipboardCommands.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"

#include <benchmark/benchmark.h>

namespace {
constexpr int kEntities = 100000;

struct ClipboardFixture
{
    ClipboardFixture()
    {
        odInitialize(nullptr);
        db = services.createDatabase(true);
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(u"PARTS"));
        const OdDbObjectId layerId = layers->add(layer);
        OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < kEntities; ++i) {
            if (i % 2 == 0) {
                OdDbLinePtr line = BenchLine(i);
                ids.push_back(ms->appendOdDbEntity(line));
                line->setLayer(layerId);
            } else {
                ids.push_back(ms->appendOdDbEntity(BenchCircle(i)));
            }
        }
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr db;
    std::vector<OdDbObjectId> ids;
};

ClipboardFixture& Drawing()
{
    static ClipboardFixture fixture;
    return fixture;
}

// The baseline: the drawing's DXF written once.
void BM_WriteDxfOnce(benchmark::State& state)
{
    ClipboardFixture& fixture = Drawing();
    for (auto _ : state) {
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        fixture.db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        benchmark::DoNotOptimize(stream->bytes().size());
    }
}
BENCHMARK(BM_WriteDxfOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClipboardCopyOfAll(benchmark::State& state)
{
    ClipboardFixture& fixture = Drawing();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardDrawingData(*fixture.db, fixture.ids).size());
}
BENCHMARK(BM_ClipboardCopyOfAll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

// The drawing data a clipboard copy makes of all 100,000 entities of a
// drawing, set against writing that drawing's DXF once in the same run.

#include "bench/BenchDrawing.h"
#include "bench/BenchEntities.h"
#include "platform/commands/ClipboardCommands.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"

#include <benchmark/benchmark.h>

namespace {
// Fills a drawing with alternating lines and circles and keeps their ids, then times two ways of
// turning that content into bytes. Both benchmarks take the fixture from BuiltOnce and only read
// from it in their loops, so they work on the same content. Each runs a fixed three iterations.
constexpr int kEntities = 100000;

struct ClipboardFixture : BenchDrawing
{
    ClipboardFixture()
    {
        // The layer goes into the table first, because the lines below need its id.
        OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject(OdDb::kForWrite));
        OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
        layer->setName(OdString(u"PARTS"));
        const OdDbObjectId layerId = layers->add(layer);
        OdDbBlockTableRecordPtr ms = ModelSpaceForWrite();
        for (int i = 0; i < kEntities; ++i) {
            // Even positions become lines on the PARTS layer, odd ones circles whose layer is not
            // set here: 50,000 of each, with ids in the order of appending.
            if (i % 2 == 0) {
                OdDbLinePtr line = BenchLine(i);
                ids.push_back(ms->appendOdDbEntity(line));
                line->setLayer(layerId);
            } else {
                ids.push_back(ms->appendOdDbEntity(BenchCircle(i)));
            }
        }
    }
};

// The baseline: the drawing's DXF written once.
void BM_WriteDxfOnce(benchmark::State& state)
{
    ClipboardFixture& fixture = BuiltOnce<ClipboardFixture>();
    for (auto _ : state) {
        // A new memory stream for each pass keeps disk speed out of the baseline and starts the
        // output empty.
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        fixture.db->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        benchmark::DoNotOptimize(stream->bytes().size());
    }
}
BENCHMARK(BM_WriteDxfOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ClipboardCopyOfAll(benchmark::State& state)
{
    ClipboardFixture& fixture = BuiltOnce<ClipboardFixture>();
    for (auto _ : state)
        benchmark::DoNotOptimize(ClipboardDrawingData(*fixture.db, fixture.ids).size());
}
BENCHMARK(BM_ClipboardCopyOfAll)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();

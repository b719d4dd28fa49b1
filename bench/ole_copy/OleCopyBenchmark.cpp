// Copying a drawing of 100,000 entities to the clipboard as an embedded
// object (the storage holding the drawing, the descriptor and both
// pictures), set against writing the drawing's DXF once in the same run.
#include "automation/ole/CZrOleServer.h"
#include "bench/BenchEntities.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"

#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"

#include <QGuiApplication>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds one drawing in memory, shared through g_drawing, and times two ways of writing it out: as
// DXF into a memory stream, and through an OLE server into a clipboard data object. The drawing
// has to exist before the benchmarks run, so main creates it first and drops it once they are
// done.
constexpr int kEntities = 100000;

struct OleCopyDrawing
{
    OleCopyDrawing()
    {
        database = drawings.NewDatabase();
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < kEntities; ++i) {
            // Even numbers become lines and odd ones circles, 50,000 of each.
            if (i % 2 == 0)
                model->appendOdDbEntity(BenchLine(i));
            else
                model->appendOdDbEntity(BenchCircle(i));
        }
    }

    // The order matters: scope takes the address of services and drawings takes host, so each must
    // be declared after what it refers to, and is destroyed before it.
    QuietDatabaseServices services;
    ScopedDatabaseServices scope{&services};
    OdStaticRxObject<ProgramDrawingHost> host;
    ProgramDrawings drawings{host};
    CZrDatabaseImpl* database = nullptr;
};

std::unique_ptr<OleCopyDrawing> g_drawing;

// The baseline: the drawing's DXF written once.
void WriteDxfOnce(benchmark::State& state)
{
    for (auto _ : state) {
        OdMemoryStreamPtr stream = OdMemoryStream::createNew();
        g_drawing->database->writeFile(stream.get(), OdDb::kDxf, OdDb::kDHL_CURRENT);
        benchmark::DoNotOptimize(stream->bytes().size());
    }
}
BENCHMARK(WriteDxfOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

void CopyAsEmbeddedObject(benchmark::State& state)
{
    CZrOleServer server;
    for (auto _ : state) {
        QMimeData mime;
        const bool copied = server.FillClipboardData(&mime, OdSmartPtr<CZrDatabase>(g_drawing->database), 960, 480);
        // A copy that fails may stop early and look fast, so the run is marked as an error.
        if (!copied)
            state.SkipWithError("the drawing was not copied");
        benchmark::DoNotOptimize(mime.formats().size());
    }
}
BENCHMARK(CopyAsEmbeddedObject)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application, which picks its platform plugin when constructed; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    g_drawing = std::make_unique<OleCopyDrawing>();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Left to static destruction, the drawing would outlive the application, a local of main.
    g_drawing.reset();
    return 0;
}

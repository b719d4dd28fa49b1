// Rebuilding the properties palette for 10,000 selected lines against reading
// every property it shows of every line straight from the objects in the same
// run: the palette's cost over the reads it cannot avoid (goal: at most three
// times the plain reads).
#include "bench/BenchDrawing.h"
#include "bench/OffscreenBenchMain.h"
#include "mainwindow/CZrPropertiesWindow.h"
#include "platform/drawing/db/EntityPlotStyle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbLine.h"
#include "tests/mainwindow/FakeMainWindowServices.h"
#include "tests/support/FakeDocuments.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

constexpr int kLines = 10000;

struct SelectedLines : BenchDrawing
{
    SelectedLines() : BenchDrawing(OdDb::kMetric)
    {
        OdDbBlockTableRecordPtr model = ModelSpaceForWrite();
        for (int i = 0; i < kLines; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(0, i, 0));
            line->setEndPoint(OdGePoint3d(10, i + (i % 3), 0));
            ids.push_back(model->appendOdDbEntity(line));
        }
    }
};

// What the palette shows of a line, read directly.
void PlainReads(benchmark::State& state)
{
    SelectedLines& drawing = BuiltOnce<SelectedLines>();
    for (auto _ : state) {
        double sum = 0;
        for (const OdDbObjectId& id : drawing.ids) {
            OdDbLinePtr line = OdDbLine::cast(id.openObject());
            const OdGePoint3d s = line->startPoint(), e = line->endPoint();
            sum += s.x + s.y + s.z + e.x + e.y + e.z + (e.x - s.x) + (e.y - s.y) + (e.z - s.z) + s.distanceTo(e) +
                   std::atan2(e.y - s.y, e.x - s.x) + line->thickness() + line->linetypeScale() + line->colorIndex() +
                   int(line->lineWeight()) + line->layer().getLength() + line->linetype().getLength() +
                   oddbPlotStyleName(*line).getLength();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PlainReads)->Unit(benchmark::kMillisecond);

void PaletteUpdate(benchmark::State& state)
{
    SelectedLines& drawing = BuiltOnce<SelectedLines>();
    FakeMainWindowServices services;
    services.database = drawing.db.get();
    services.open = {FakeDocument(1)};
    services.active = FakeDocument(1);
    services.pickFirst = drawing.ids;
    CZrPropertiesWindow palette(&services);
    palette.show();
    for (auto _ : state) {
        palette.Refresh();
        benchmark::DoNotOptimize(palette.GetIds().size());
    }
}
BENCHMARK(PaletteUpdate)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}

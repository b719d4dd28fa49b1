// A frame of the drawing view over a million lines, against the plain
// baseline of QPainter::drawLines of the same segments from a prebuilt array
// into the same image: at zoom extents, at 1 % of the area, and one pan step.
// "redraw" frames change the view a little every time, so the whole drawing
// is drawn again; "repaint" frames show the same view again (the picture the
// view keeps). Compare the view's times with the baseline's of the same run.
// Each view frame also reports the bytes per line of the spatial index the
// lines are drawn from. A large frame is drawn by several threads, so "Time"
// is the wall-clock figure to read against the goal, and "CPU" is the whole
// process's (all threads) for the work it took.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "bench/OffscreenBenchMain.h"
#include "bench/render/FittedView.h"
#include "platform/render/CZrSpatialIndex.h"

#include <QApplication>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kLines = 1000000;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

struct Scene
{
    Scene()
    {
        odInitialize(nullptr);
        database = services.createDatabase(true, OdDb::kMetric);
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        QRandomGenerator random(7);
        segments.reserve(kLines);
        for (int i = 0; i < kLines; ++i) {
            const double x = random.bounded(10000.0);
            const double y = random.bounded(8000.0);
            const double dx = random.bounded(20.0) - 10.0;
            const double dy = random.bounded(20.0) - 10.0;
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, y, 0));
            line->setEndPoint(OdGePoint3d(x + dx, y + dy, 0));
            space->appendOdDbEntity(line);
            segments.emplace_back(x, y, x + dx, y + dy);
        }
        fitted = std::make_unique<FittedView>(database.get(), kWidth, kHeight);
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr database;
    std::vector<QLineF> segments;
    std::unique_ptr<FittedView> fitted;
};

Scene& TheScene()
{
    static Scene* scene = new Scene; // lives for the whole run
    return *scene;
}

void Baseline(benchmark::State& state, double zoom)
{
    Scene& scene = TheScene();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    const double scale = scene.fitted->extentsScale * zoom;
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(image.rect(), QColor(33, 40, 48));
        painter.setPen(QPen(Qt::white, 0));
        painter.translate(kWidth / 2.0, kHeight / 2.0);
        painter.scale(scale, -scale);
        painter.translate(-scene.fitted->extentsCenter.x, -scene.fitted->extentsCenter.y);
        painter.drawLines(scene.segments.data(), int(scene.segments.size()));
    }
}

enum class Change
{
    None,   // the same view again
    Redraw, // a scale a hair's breadth away every other frame
    Pan,    // ten pixels to the side every frame, to and fro
};

void ViewFrame(benchmark::State& state, double zoom, Change change)
{
    Scene& scene = TheScene();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    scene.fitted->view->SetCenterAndScale(scene.fitted->extentsCenter, scene.fitted->extentsScale * zoom);
    scene.fitted->view->render(&image);
    double step = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const double scale =
            scene.fitted->extentsScale * zoom * (change == Change::Redraw && frame % 2 ? 1.0 + 1e-9 : 1.0);
        // Fifty steps one way and fifty back, so the view stays over the drawing.
        if (change == Change::Pan)
            step += ((frame / 50) % 2 ? -10.0 : 10.0) / (scene.fitted->extentsScale * zoom);
        scene.fitted->view->SetCenterAndScale(
            OdGePoint3d(scene.fitted->extentsCenter.x + step, scene.fitted->extentsCenter.y, 0), scale);
        scene.fitted->view->render(&image);
        benchmark::ClobberMemory();
    }
    state.counters["drawn"] = scene.fitted->view->DrawnEntityCount();
    // The lines are drawn from the drawing's spatial index, which keeps what
    // a plain line needs; this is what it holds per line.
    state.counters["index_bytes_per_line"] =
        double(CZrSpatialIndex::Of(scene.database.get()).MemoryBytes()) / double(kLines);
}

// Zoom 10 in both directions shows 1 % of the area.
BENCHMARK_CAPTURE(Baseline, extents, 1.0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, extents_redraw, 1.0, Change::Redraw)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, extents_repaint, 1.0, Change::None)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, extents_pan_step, 1.0, Change::Pan)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
// Zoomed in 3 and 5 times, the frames between the whole drawing and 1 %:
// a ninth of the lines, a few pixels long (still drawn in bands), and a
// twenty-fifth, about half of them too long to be written straight in.
BENCHMARK_CAPTURE(ViewFrame, zoom3_redraw, 3.0, Change::Redraw)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, zoom5_redraw, 5.0, Change::Redraw)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, one_percent_redraw, 10.0, Change::Redraw)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, one_percent_repaint, 10.0, Change::None)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();
BENCHMARK_CAPTURE(ViewFrame, pan_step, 10.0, Change::Pan)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}

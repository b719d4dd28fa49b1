// A frame of the drawing view over a million lines whose layer draws them
// DASHED, against the same lines on the same layer drawn CONTINUOUS, both in
// each iteration of the same run: at zoom extents (the pattern finer than a
// pixel, drawn solid) and zoomed in ten times (about a hundredth of the
// lines in view, each a few patterns long). Every frame follows a change of
// the layer's linetype, so the whole drawing is drawn again. The counter
// "dashed_over_solid" is the ratio of the two frames' times; the goal is 2
// or less.
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdDbSymbolTable.h"
#include "platform/drawing/db/OdInitialize.h"
#include "bench/OffscreenBenchMain.h"
#include "bench/render/FittedView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <memory>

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
        // DASHED at LTSCALE 8: a pattern of six units, eight pixels when zoomed in ten times.
        database->setLTSCALE(8.0);
        OdDbLinetypeTablePtr linetypes = database->getLinetypeTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLinetypeTableRecordPtr dashedRecord = OdDbLinetypeTableRecord::createObject();
        dashedRecord->setName(OdString(u"DASHED"));
        dashedRecord->setNumDashes(2);
        dashedRecord->setDashLengthAt(0, 0.5);
        dashedRecord->setDashLengthAt(1, -0.25);
        dashed = linetypes->add(dashedRecord.get());
        continuous = database->getLinetypeContinuousId();
        OdDbLayerTablePtr layers = database->getLayerTableId().safeOpenObject(OdDb::kForWrite);
        OdDbLayerTableRecordPtr layerRecord = OdDbLayerTableRecord::createObject();
        layerRecord->setName(OdString(u"LINES"));
        layer = layers->add(layerRecord.get());
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        QRandomGenerator random(7);
        for (int i = 0; i < kLines; ++i) {
            const double x = random.bounded(10000.0);
            const double y = random.bounded(8000.0);
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(x, y, 0));
            line->setEndPoint(OdGePoint3d(x + random.bounded(20.0) - 10.0, y + random.bounded(20.0) - 10.0, 0));
            line->setLayer(layer);
            space->appendOdDbEntity(line);
        }
        fitted = std::make_unique<FittedView>(database.get(), kWidth, kHeight);
    }
    void UseLinetype(const OdDbObjectId& linetype)
    {
        OdDbLayerTableRecordPtr record = layer.safeOpenObject(OdDb::kForWrite);
        record->setLinetypeObjectId(linetype);
    }

    OdStaticRxObject<OdDbHostAppServices> services;
    OdDbDatabasePtr database;
    OdDbObjectId dashed, continuous, layer;
    std::unique_ptr<FittedView> fitted;
};

Scene& TheScene()
{
    static Scene* scene = new Scene; // lives for the whole run
    return *scene;
}

void DashedAgainstSolid(benchmark::State& state, double zoom)
{
    Scene& scene = TheScene();
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    scene.fitted->view->SetCenterAndScale(scene.fitted->extentsCenter, scene.fitted->extentsScale * zoom);
    double solidSeconds = 0, dashedSeconds = 0;
    const auto frame = [&](const OdDbObjectId& linetype, double& seconds) {
        scene.UseLinetype(linetype);
        QElapsedTimer clock;
        clock.start();
        scene.fitted->view->render(&image);
        benchmark::ClobberMemory();
        seconds += clock.nsecsElapsed() / 1e9;
    };
    frame(scene.continuous, solidSeconds); // the index built, the first frame drawn
    solidSeconds = 0;
    for (auto _ : state) {
        frame(scene.continuous, solidSeconds);
        frame(scene.dashed, dashedSeconds);
    }
    state.counters["solid_ms"] = 1000 * solidSeconds / double(state.iterations());
    state.counters["dashed_ms"] = 1000 * dashedSeconds / double(state.iterations());
    state.counters["dashed_over_solid"] = solidSeconds > 0 ? dashedSeconds / solidSeconds : 0.0;
    state.counters["drawn"] = scene.fitted->view->DrawnEntityCount();
}

BENCHMARK_CAPTURE(DashedAgainstSolid, extents, 1.0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DashedAgainstSolid, zoom10, 10.0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QApplication>(argc, argv);
}

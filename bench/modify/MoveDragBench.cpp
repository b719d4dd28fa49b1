// MOVE's drag: a frame of the preview the input engine draws while the
// second point is asked, with 10,000 entities selected, against one with 100,
// both in the same run (the kept copies moved in place each frame, as the
// engine does for a command's dragged entities).

#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/CZrDraggingPreview.h"
#include "platform/render/DraggedEntitiesPainter.h"
#include "tests/support/QuietProgramDrawings.h"
#include "bench/OffscreenBenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <memory>
#include <vector>

namespace {

// Fills the model space of a given database with short lines, makes one preview from their ids and
// averages the time of the frames painted with it into an offscreen image. The benchmark runs this
// on a new database for 100 lines and on another for 10,000, then reports both averages and their
// ratio as counters. Filling the database and creating the preview come before the clock starts,
// so they stay out of the counters.
constexpr int kFrames = 30;

double SecondsPerFrame(OdDbDatabase* database, int count)
{
    std::vector<OdDbObjectId> ids;
    {
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < count; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            // A hundred lines to a row: i = 250 starts at (500, 20) and ends at (507, 23).
            line->setStartPoint(OdGePoint3d((i % 100) * 10.0, (i / 100) * 10.0, 0));
            line->setEndPoint(OdGePoint3d((i % 100) * 10.0 + 7, (i / 100) * 10.0 + 3, 0));
            ids.push_back(space->appendOdDbEntity(line));
        }
    }
    QImage frame(1200, 900, QImage::Format_ARGB32_Premultiplied);
    // Flips y, as image rows grow downwards. The full grid, 997 by 993 units, takes about 897 by
    // 894 pixels, so the first frame shows all of it.
    const auto toScreen = [](const OdGePoint3d& p) { return QPointF(p.x * 0.9, 900 - p.y * 0.9); };
    const QRectF visible(0, 0, 1200, 900);
    std::unique_ptr<CZrDraggingPreview> preview = CZrDraggingPreview::Create(ids, false);
    long long drawn = 0;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (int f = 0; f < kFrames; ++f) {
        frame.fill(Qt::white);
        QPainter painter(&frame);
        // Each frame passes the whole displacement from the lines' own place, not a step from the
        // last frame: none at f = 0, (87, 58) at f = 29.
        drawn += DrawDraggedEntities(painter, database, toScreen, 0.9, visible, ids,
                                     OdGeMatrix3d::translation(OdGeVector3d(f * 3.0, f * 2.0, 0)), preview.get());
    }
    benchmark::DoNotOptimize(drawn);
    return std::chrono::duration<double>(Clock::now() - start).count() / kFrames;
}

void MoveDragFrameOfTenThousandAgainstAHundred(benchmark::State& state)
{
    QuietProgramDrawings program;
    double few = 0.0;
    double many = 0.0;
    for (auto _ : state) {
        few = SecondsPerFrame(program.drawings.NewDatabase(), 100);
        many = SecondsPerFrame(program.drawings.NewDatabase(), 10000);
    }
    state.counters["frame_100_ms"] = few * 1e3;
    state.counters["frame_10k_ms"] = many * 1e3;
    state.counters["ratio_10k_per_100"] = few > 0.0 ? many / few : 0.0;
}

} // namespace

// The reported time includes building both drawings; the frame times are in the counters.
BENCHMARK(MoveDragFrameOfTenThousandAgainstAHundred)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return RunBenchmarksOffscreen<QGuiApplication>(argc, argv);
}

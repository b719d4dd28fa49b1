// Drawing 10,000 entities dragged across a view, frame after frame: with the
// dragging preview (copies made once, moved in place each frame) against the
// plain path that opens, copies, moves and draws every entity each frame, both
// measured in the same run. The figure that matters is the ratio.

#include "platform/drawing/OdStaticRxObject.h"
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

constexpr int kDragged = 10000;
constexpr int kFrames = 20;

void DraggedFramesWithAndWithoutPreview(benchmark::State& state)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    std::vector<OdDbObjectId> ids;
    {
        // The inner block lets go of the model space, open for write, before any drawing starts.
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < kDragged; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            // A grid of 100 columns, 10 units apart: i = 234 falls in column 34 and row 2, so its
            // line runs from (340, 20) to (347, 23).
            line->setStartPoint(OdGePoint3d((i % 100) * 10.0, (i / 100) * 10.0, 0));
            line->setEndPoint(OdGePoint3d((i % 100) * 10.0 + 7, (i / 100) * 10.0 + 3, 0));
            ids.push_back(space->appendOdDbEntity(line));
        }
    }
    QImage frame(800, 600, QImage::Format_ARGB32_Premultiplied);
    // Image y grows downwards, hence the flip. The undragged grid reaches x = 997 and y = 993,
    // which land at 797.6 and 4.2, just inside the 800 by 600 frame.
    const auto toScreen = [](const OdGePoint3d& p) { return QPointF(p.x * 0.8, 600 - p.y * 0.6); };
    const QRectF visible(0, 0, 800, 600);

    using Clock = std::chrono::steady_clock;
    double previewSeconds = 0.0;
    double plainSeconds = 0.0;
    long long drawn = 0;
    for (auto _ : state) {
        const Clock::time_point previewStart = Clock::now();
        // Created inside the timed part, so the ratio includes what the preview costs to set up.
        std::unique_ptr<CZrDraggingPreview> preview = CZrDraggingPreview::Create(ids, false);
        for (int f = 0; f < kFrames; ++f) {
            frame.fill(Qt::black);
            // The painter ends with each turn of the loop, since an image takes only one active
            // painter at a time.
            QPainter painter(&frame);
            // The displacement is counted from the original positions, not from the last frame:
            // (0, 0) at f = 0, (57, 38) at f = 19.
            drawn += DrawDraggedEntities(painter, database, toScreen, 0.8, visible, ids,
                                         OdGeMatrix3d::translation(OdGeVector3d(f * 3.0, f * 2.0, 0)), preview.get());
        }
        previewSeconds += std::chrono::duration<double>(Clock::now() - previewStart).count();

        const Clock::time_point plainStart = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            frame.fill(Qt::black);
            QPainter painter(&frame);
            // The same frames and displacements as above; only the null preview differs, which
            // selects the plain path.
            drawn += DrawDraggedEntities(painter, database, toScreen, 0.8, visible, ids,
                                         OdGeMatrix3d::translation(OdGeVector3d(f * 3.0, f * 2.0, 0)), nullptr);
        }
        plainSeconds += std::chrono::duration<double>(Clock::now() - plainStart).count();
    }
    benchmark::DoNotOptimize(drawn);
    state.counters["preview_s"] = previewSeconds;
    state.counters["clone_per_frame_s"] = plainSeconds;
    // Below 1 the preview wins: 0.5 s against 2 s gives 0.25.
    state.counters["preview_per_clone_per_frame"] = plainSeconds > 0.0 ? previewSeconds / plainSeconds : 0.0;
}

} // namespace

BENCHMARK(DraggedFramesWithAndWithoutPreview)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Text and painting need a GUI application.
    return RunBenchmarksOffscreen<QGuiApplication>(argc, argv);
}

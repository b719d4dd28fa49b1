// Finding a hatch's boundary by a point picked inside a square of four
// lines, in a drawing of 1,000,000 lines (250,000 such squares side by side)
// against the baseline of the same search in a drawing of 1,000 lines. The
// search goes through the spatial index, so the two should cost about the
// same: compare the "ratio" counter of the large drawing's run.
#include "bench/BenchDrawing.h"
#include "bench/BenchSeconds.h"
#include "modules/annotate/HatchBoundarySearch.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/render/CZrSpatialIndex.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <stdexcept>

namespace {

template <int Lines>
struct SquaresDrawing : BenchDrawing
{
    SquaresDrawing() : BenchDrawing(OdDb::kMetric)
    {
        OdDbBlockTableRecordPtr space = ModelSpaceForWrite();
        side = static_cast<int>(std::lround(std::sqrt(Lines / 4.0)));
        for (int row = 0; row < side; ++row)
            for (int column = 0; column < side; ++column) {
                const double x = column * 12.0;
                const double y = row * 12.0;
                const double corners[5][2] = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}, {x, y}};
                for (int i = 0; i < 4; ++i) {
                    OdDbLinePtr line = OdDbLine::createObject();
                    line->setStartPoint(OdGePoint3d(corners[i][0], corners[i][1], 0));
                    line->setEndPoint(OdGePoint3d(corners[i + 1][0], corners[i + 1][1], 0));
                    space->appendOdDbEntity(line.get());
                }
            }
        // The index is built once, as the view builds it when the drawing opens.
        CZrSpatialIndex::Of(db.get()).Count(db->getModelSpaceId());
    }
    // A point inside the square in the middle.
    OdGePoint2d Middle() const { return {(side / 2) * 12.0 + 3, (side / 2) * 12.0 + 4}; }
    int side = 0;
};

template <class Drawing>
double Pick(Drawing& drawing)
{
    std::vector<OdDbObjectId> sources;
    const BoundaryLoops::Region region = FindRegionAround(*drawing.db, drawing.db->getModelSpaceId(), drawing.Middle(),
                                                          BoundaryLoops::Islands::Nested, sources);
    if (!region.found || region.outer.vertices.size() != 4)
        throw std::runtime_error("no boundary found");
    return region.outer.area;
}

void BM_PickInSmallDrawing(benchmark::State& state)
{
    auto& drawing = BuiltOnce<SquaresDrawing<1000>>();
    for (auto _ : state)
        benchmark::DoNotOptimize(Pick(drawing));
}
BENCHMARK(BM_PickInSmallDrawing)->Unit(benchmark::kMicrosecond);

void BM_PickInMillionLines(benchmark::State& state)
{
    auto& small = BuiltOnce<SquaresDrawing<1000>>();
    auto& large = BuiltOnce<SquaresDrawing<1000000>>();
    double largeSeconds = 0;
    double smallSeconds = 0;
    for (auto _ : state) {
        largeSeconds += BenchSecondsOf([&] { benchmark::DoNotOptimize(Pick(large)); });
        state.PauseTiming();
        smallSeconds += BenchSecondsOf([&] { benchmark::DoNotOptimize(Pick(small)); });
        state.ResumeTiming();
    }
    state.counters["ratio"] = smallSeconds > 0 ? largeSeconds / smallSeconds : 0;
    state.counters["ms_per_pick"] = 1000 * largeSeconds / double(state.iterations());
}
BENCHMARK(BM_PickInMillionLines)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

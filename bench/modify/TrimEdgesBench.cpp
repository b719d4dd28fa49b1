// TRIM and EXTEND with every entity as an edge: what one pick costs (finding
// the entities that may cross the picked one and where they do) on a drawing
// of 1,000,000 lines against one of 1,000, both in the same run. Edges come
// through the spatial index, so the figure that matters, the ratio of the
// two, stays near 1 where a walk of the drawing would make it near 1000.

#include "modules/modify/PlanShape.h"
#include "modules/modify/TrimCuts.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "tests/support/QuietProgramDrawings.h"
#include "bench/OffscreenBenchMain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <chrono>
#include <vector>

namespace {

constexpr int kPicks = 200;

// A grid of short crossing lines: each cell 10 units wide holds a horizontal
// and a vertical line crossing at its middle. Answers the horizontal ones.
std::vector<OdDbObjectId> Grid(OdDbDatabase* database, int lines)
{
    std::vector<OdDbObjectId> horizontal;
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
    const int cells = lines / 2;
    const int side = 1000;
    for (int i = 0; i < cells; ++i) {
        const double x = (i % side) * 10.0;
        const double y = (i / side) * 10.0;
        OdDbLinePtr across = OdDbLine::createObject();
        across->setStartPoint(OdGePoint3d(x + 1, y + 5, 0));
        across->setEndPoint(OdGePoint3d(x + 9, y + 5, 0));
        horizontal.push_back(space->appendOdDbEntity(across));
        OdDbLinePtr up = OdDbLine::createObject();
        up->setStartPoint(OdGePoint3d(x + 5, y + 1, 0));
        up->setEndPoint(OdGePoint3d(x + 5, y + 9, 0));
        space->appendOdDbEntity(up);
    }
    return horizontal;
}

// Seconds a pick takes on average, the index built before the first.
double SecondsPerPick(OdDbDatabase* database, const std::vector<OdDbObjectId>& targets, std::size_t& cuts)
{
    const OdDbObjectId block = database->getModelSpaceId();
    const auto pick = [&](const OdDbObjectId& id) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        const PlanShape shape = ShapeOf(entity.get());
        OdGeExtents3d box;
        entity->getGeomExtents(box);
        cuts += CutsByEveryEntity(*database, block, id, shape, box).size();
    };
    pick(targets.front());
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kPicks; ++i)
        pick(targets[(std::size_t(i) * 7919u) % targets.size()]);
    return std::chrono::duration<double>(Clock::now() - start).count() / kPicks;
}

void TrimPickOnAMillionLinesAgainstAThousand(benchmark::State& state)
{
    QuietProgramDrawings program;
    OdDbDatabase* small = program.drawings.NewDatabase();
    OdDbDatabase* large = program.drawings.NewDatabase();
    const std::vector<OdDbObjectId> smallTargets = Grid(small, 1000);
    const std::vector<OdDbObjectId> largeTargets = Grid(large, 1000000);
    std::size_t cuts = 0;
    double smallSeconds = 0.0;
    double largeSeconds = 0.0;
    for (auto _ : state) {
        smallSeconds = SecondsPerPick(small, smallTargets, cuts);
        largeSeconds = SecondsPerPick(large, largeTargets, cuts);
    }
    benchmark::DoNotOptimize(cuts);
    state.counters["pick_1k_ms"] = smallSeconds * 1e3;
    state.counters["pick_1M_ms"] = largeSeconds * 1e3;
    state.counters["ratio_1M_per_1k"] = smallSeconds > 0.0 ? largeSeconds / smallSeconds : 0.0;
}

} // namespace

BENCHMARK(TrimPickOnAMillionLinesAgainstAThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

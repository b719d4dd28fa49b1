// Window, crossing and point selections on a drawing of 100,000 lines,
// against a plain scan of every entity's extents for the same queries, both
// measured in the same run. The figure that matters is the ratio: what a
// selection with its exact shape tests costs next to merely looking at every
// entity once.

#include "tests/support/WindowlessDocument.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "tests/support/QuietProgramDrawings.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kSide = 316; // about 100,000 lines on a grid
constexpr int kQueries = 300;

// The drawing's document, with no command running.
class BenchDocument : public WindowlessDocument
{
public:
    BenchDocument() : WindowlessDocument(false) {}
};

void SelectionsAgainstAScan(benchmark::State& state)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    BenchDocument document;
    document.AttachDatabase(OdRxObjectPtr(database));
    {
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < kSide; ++i)
            for (int j = 0; j < kSide; ++j) {
                OdDbLinePtr line = OdDbLine::createObject();
                line->setStartPoint(OdGePoint3d(i * 10.0, j * 10.0, 0));
                line->setEndPoint(OdGePoint3d(i * 10.0 + 7, j * 10.0 + 3, 0));
                space->appendOdDbEntity(line);
            }
    }
    std::unique_ptr<CZrSelectionSetImplPrivate> set(CreateSelectionSetImpl(&document, 0));
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0, kSide * 10.0), size(5, 80);
    struct Query
    {
        OdGePoint3d a, b;
    };
    std::vector<Query> queries;
    for (int q = 0; q < kQueries; ++q) {
        const double x = at(random), y = at(random);
        queries.push_back({OdGePoint3d(x, y, 0), OdGePoint3d(x + size(random), y + size(random), 0)});
    }
    set->SelectByPoint(OdGePoint3d(), 1.0, nullptr, nullptr, true); // the index is built once, outside the timing

    using Clock = std::chrono::steady_clock;
    double selectSeconds = 0.0;
    double scanSeconds = 0.0;
    long long selected = 0;
    long long scanned = 0;
    for (auto _ : state) {
        const Clock::time_point selectStart = Clock::now();
        for (const Query& q : queries) {
            set->Clear();
            set->SelectByWindow(q.a, q.b, nullptr, nullptr);
            selected += set->GetLength();
            set->Clear();
            set->SelectByCrossingWindow(q.a, q.b, nullptr, nullptr);
            selected += set->GetLength();
            set->Clear();
            set->SelectByPoint(q.a, 2.0, nullptr, nullptr, true);
            selected += set->GetLength();
        }
        selectSeconds += std::chrono::duration<double>(Clock::now() - selectStart).count();

        // The baseline: every entity's extents looked at once per query.
        const Clock::time_point scanStart = Clock::now();
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
        for (int q = 0; q < kQueries / 10; ++q) {
            const Query& query = queries[std::size_t(q)];
            for (OdDbObjectIteratorPtr it = space->newIterator(); !it->done(); it->step()) {
                OdGeExtents3d box;
                OdDbEntityPtr entity = OdDbEntity::cast(it->entity().get());
                if (entity->getGeomExtents(box) == eOk && box.minPoint().x <= query.b.x &&
                    query.a.x <= box.maxPoint().x && box.minPoint().y <= query.b.y && query.a.y <= box.maxPoint().y)
                    ++scanned;
            }
        }
        // Scaled to the same number of queries (three selections each).
        scanSeconds += std::chrono::duration<double>(Clock::now() - scanStart).count() * 10.0 * 3.0;
    }
    benchmark::DoNotOptimize(selected);
    benchmark::DoNotOptimize(scanned);
    state.counters["select_s"] = selectSeconds;
    state.counters["scan_s"] = scanSeconds;
    state.counters["select_per_scan"] = scanSeconds > 0.0 ? selectSeconds / scanSeconds : 0.0;
}

// A set of every entity emptied again, as DELETE of ALL leaves it, against a
// plain list of the same ids filled and emptied: a set that searched for each
// member it lets go would grow with the square of the drawing.
void EmptyingAFullSetAgainstAPlainList(benchmark::State& state)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    BenchDocument document;
    document.AttachDatabase(OdRxObjectPtr(database));
    std::vector<OdDbObjectId> ids;
    {
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < kSide * kSide; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            ids.push_back(space->appendOdDbEntity(line));
        }
    }
    std::unique_ptr<CZrSelectionSetImplPrivate> set(CreateSelectionSetImpl(&document, 0));
    using Clock = std::chrono::steady_clock;
    double setSeconds = 0.0;
    double listSeconds = 0.0;
    for (auto _ : state) {
        const Clock::time_point setStart = Clock::now();
        for (const OdDbObjectId& id : ids)
            set->Append(id, false);
        set->Clear();
        setSeconds += std::chrono::duration<double>(Clock::now() - setStart).count();

        const Clock::time_point listStart = Clock::now();
        std::vector<OdDbObjectId> list;
        for (const OdDbObjectId& id : ids)
            list.push_back(id);
        while (!list.empty())
            list.pop_back();
        benchmark::DoNotOptimize(list.data());
        listSeconds += std::chrono::duration<double>(Clock::now() - listStart).count();
    }
    state.counters["set_s"] = setSeconds;
    state.counters["list_s"] = listSeconds;
    state.counters["set_per_list"] = listSeconds > 0.0 ? setSeconds / listSeconds : 0.0;
}

} // namespace

BENCHMARK(EmptyingAFullSetAgainstAPlainList)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectionsAgainstAScan)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

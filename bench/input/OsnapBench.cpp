// Object snaps in a drawing of 100,000 lines: GetOsnapPoint(true) at points
// of the drawing and the extended-intersection tracker's second stage, both
// answered through the drawing's spatial index, against a plain scan of
// every entity's extents for the same pick boxes in the same run. The figure
// that matters is the ratio.

#include "BenchEngine.h"
#include "input/CZrUserIOExtendedIntersectionTracker.h"
#include "input/CZrUserIOImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/CZrUtils.h"
#include "tests/support/QuietProgramDrawings.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int kLines = 100000;
constexpr int kColumns = 500;
constexpr int kPicks = 2000;

OdGePoint3d LineStart(int i)
{
    return OdGePoint3d((i % kColumns) * 3.0, (i / kColumns) * 3.0, 0.0);
}

// Lines lean two ways, so that the tracker's extended lines meet.
OdGeVector3d Direction(int i)
{
    return i % 2 ? OdGeVector3d(0.5, 1.5, 0.0) : OdGeVector3d(1.5, 0.5, 0.0);
}

OdGePoint3d Middle(int i)
{
    return LineStart(i) + Direction(i) * 0.5;
}

// How many entity boxes a scan of the whole drawing finds around a point.
int ScanBoxes(OdDbDatabase* database, const OdGePoint3d& at, double half)
{
    int hits = 0;
    OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject();
    for (const OdDbObjectId& id : space->entityIds()) {
        OdDbEntityPtr entity = OdDbEntity::cast(id.openObject().get());
        OdGeExtents3d box;
        if (entity.isNull() || entity->getGeomExtents(box) != eOk)
            continue;
        if (box.minPoint().x <= at.x + half && box.maxPoint().x >= at.x - half && box.minPoint().y <= at.y + half &&
            box.maxPoint().y >= at.y - half)
            ++hits;
    }
    return hits;
}

void OsnapInALargeDrawing(benchmark::State& state)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    {
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < kLines; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(LineStart(i));
            line->setEndPoint(LineStart(i) + Direction(i));
            space->appendOdDbEntity(line);
        }
    }
    BenchDocument document;
    document.AttachDatabase(OdRxObjectPtr(database));
    QuietHost quiet;
    CZrUserIOImpl engine(&document, &quiet);
    engine.PushInputContext();
    engine.SetAperture(1);
    const double half = engine.GetAperture() * engine.GetActiveView()->PixelSize();

    using Clock = std::chrono::steady_clock;
    double snapSeconds = 0.0, trackerSeconds = 0.0, scanSeconds = 0.0;
    int scanned = 0;
    for (auto _ : state) {
        engine.SetCurrentOSMODE(1 | 2 | 32);
        int found = 0;
        const Clock::time_point snapStart = Clock::now();
        for (int i = 0; i < kPicks; ++i) {
            const OdGePoint3d at = LineStart((i * 7919) % kLines) + OdGeVector3d(0.2, 0.1, 0.0);
            engine.SetPrimaryPoint(at, false);
            found += engine.GetOsnapPoint(true) != nullptr;
        }
        snapSeconds += std::chrono::duration<double>(Clock::now() - snapStart).count();
        if (found != kPicks) {
            state.SkipWithError("a pick on a line found no snap point");
            break;
        }

        // The tracker's second stage: the first curve is the line at the first
        // pick, the cursor then moves from line to line.
        engine.SetCurrentOSMODE(CZrUtils::ConvertToOSMODE(6));
        CZrUserIOExtendedIntersectionTracker tracker(&engine, nullptr, 6);
        engine.SetOsnapPoint(nullptr);
        engine.SetPrimaryPoint(Middle(0), false);
        tracker.CalculateIntersection(&engine, engine.GetActiveView());
        tracker.SetSecondPick(true);
        const Clock::time_point trackerStart = Clock::now();
        for (int i = 0; i < kPicks; ++i) {
            engine.SetPrimaryPoint(Middle(1 + 2 * ((i * 104729) % (kLines / 2 - 1))), false);
            tracker.CalculateIntersection(&engine, engine.GetActiveView());
        }
        if (!tracker.IsFound()) {
            state.SkipWithError("the tracker found no extended intersection");
            break;
        }
        trackerSeconds += std::chrono::duration<double>(Clock::now() - trackerStart).count();

        // The plain scan, for a tenth of the picks (it is that slow).
        const Clock::time_point scanStart = Clock::now();
        for (int i = 0; i < kPicks / 10; ++i)
            scanned += ScanBoxes(database, LineStart((i * 7919) % kLines) + OdGeVector3d(0.2, 0.1, 0.0), half);
        scanSeconds += std::chrono::duration<double>(Clock::now() - scanStart).count() * 10.0;
    }
    benchmark::DoNotOptimize(scanned);
    state.counters["snap_s"] = snapSeconds;
    state.counters["tracker_s"] = trackerSeconds;
    state.counters["scan_s"] = scanSeconds;
    state.counters["snap_per_scan"] = scanSeconds > 0.0 ? snapSeconds / scanSeconds : 0.0;
    state.counters["tracker_per_scan"] = scanSeconds > 0.0 ? trackerSeconds / scanSeconds : 0.0;
}

} // namespace

BENCHMARK(OsnapInALargeDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// Add-on geometry against the plain work in the same run: the extents of a
// 100,000-entity selection set through position 352 against summing the same
// entities' extents directly ("interface_per_direct"), and a million points
// from the UCS to the view through position 274 against the bare matrix
// product ("interface_per_product").
#include "bench/addon_api/AddOnBenchDrawing.h"
#include "addon_api/CHRTWrapper.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdGeExtents3d.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "platform/render/CZrView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>

namespace {

constexpr int kEntities = 100000;
constexpr int kPoints = 1000000;

// A manager with one drawing whose interface object is the program's.
using GeometryDrawing = AddOnBenchDrawing;

void ExtentsOfASet(benchmark::State& state)
{
    GeometryDrawing drawing;
    if (drawing.api == nullptr || drawing.database == nullptr) {
        state.SkipWithError("no drawing with an interface object");
        return;
    }
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(drawing.database->getModelSpaceId().openObject(OdDb::kForWrite));
    // The set is filled with the ids that appending to model space returns, so it holds exactly
    // the lines made here.
    CZrSelectionSetImplPrivate* set = drawing.document->CreateSelectionSet(0, 0);
    for (int i = 0; i < kEntities; ++i) {
        OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
        line->setStartPoint(OdGePoint3d(i, 0, 0));
        line->setEndPoint(OdGePoint3d(i + 1, i % 7, 0));
        set->append(space->appendOdDbEntity(line));
    }
    // Closes model space, which would otherwise stay open for write until the function ends, while
    // the measurements below open its entities for read.
    space.release();
    drawing.api->GetSelectionSets()->Add(set);
    hrt_name name = {0, 0};
    // GetExtents takes a set by name and not by pointer, so the name is fetched once, outside the
    // timed part.
    CZrAPI::GetSSName(name, set);

    double interfaceTime = 0.0, directTime = 0.0;
    for (auto _ : state) {
        double low[3], high[3];
        int32_t result = HRT_ERROR;
        interfaceTime += BenchSecondsOf([&] { result = drawing.api->GetExtents(name, nullptr, low, high); });
        // Line i ends at x = i + 1, so the last one, 99999, puts the upper x at exactly 100000.
        // Whole numbers of this size are exact in a double, which makes the plain comparison
        // sound.
        if (result != HRT_NORM || high[0] != kEntities) {
            state.SkipWithError("the set's extents were not measured");
            break;
        }
        OdGeExtents3d sum;
        directTime += BenchSecondsOf([&] {
            // The baseline opens each entity of the same set and merges its extents; one that does
            // not open or has no extents adds nothing.
            for (const OdDbObjectId& id : set->GetIdArray()) {
                OdDbEntityPtr entity = OdDbEntity::cast(id.openObject(OdDb::kForRead));
                OdGeExtents3d extents;
                if (!entity.isNull() && entity->getGeomExtents(extents) == eOk)
                    sum.addExt(extents);
            }
        });
        // Marks the merged box as used, so that the compiler cannot drop the work behind it.
        benchmark::DoNotOptimize(sum);
    }
    state.counters["interface_per_direct"] = directTime > 0.0 ? interfaceTime / directTime : 0.0;
}

void UserToViewPoints(benchmark::State& state)
{
    GeometryDrawing drawing;
    // A missing interface also ends up as a null view, so one test covers both cases.
    CZrView* view = drawing.api ? drawing.api->GetActiveView() : nullptr;
    if (view == nullptr) {
        state.SkipWithError("no view");
        return;
    }
    hrt_resbufW from, to;
    // Clearing the whole record leaves its link and the unused parts of the value zero; only the
    // type and the short are set afterwards.
    memset(&from, 0, sizeof(from));
    memset(&to, 0, sizeof(to));
    from.restype = to.restype = HRTRT_SHORT;
    // These codes select the two coordinate systems of the conversion: 1 is the UCS and 2 the
    // view.
    from.resval.rint = 1;
    to.resval.rint = 2;
    // The matrix is fetched once, before the timing, so the baseline pays for the multiplication
    // alone, while TransW gets the two codes anew on every call.
    const OdGeMatrix3d product = view->GetViewingMatrix();
    double interfaceTime = 0.0, productTime = 0.0;
    for (auto _ : state) {
        double sum = 0.0;
        interfaceTime += BenchSecondsOf([&] {
            for (int i = 0; i < kPoints; ++i) {
                const double point[3] = {double(i), 1.0, 2.0};
                double out[3];
                drawing.api->TransW(point, &from, &to, 0, out);
                // Both loops convert the same points, (0, 1, 2) to (999999, 1, 2), and add the
                // resulting x to one sum. That sum is handed to DoNotOptimize, so neither loop can
                // be removed as unused.
                sum += out[0];
            }
        });
        productTime += BenchSecondsOf([&] {
            for (int i = 0; i < kPoints; ++i)
                sum += (product * OdGePoint3d(double(i), 1.0, 2.0)).x;
        });
        benchmark::DoNotOptimize(sum);
    }
    // The times cover a million calls each, so the ratio is also the cost of one call against one
    // product: 50 ms against 10 ms gives 5.
    state.counters["interface_per_product"] = productTime > 0.0 ? interfaceTime / productTime : 0.0;
}

} // namespace

// The set and its lines are built outside the state loop, so the single iteration times only the
// measuring.
BENCHMARK(ExtentsOfASet)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(UserToViewPoints)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

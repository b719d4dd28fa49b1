// The add-on walk against the plain work in the same run: stepping through
// a 100,000-entity drawing with position 194 against iterating both spaces
// directly ("walk_per_direct").
#include "bench/addon_api/AddOnBenchDrawing.h"
#include "addon_api/CHRTWrapper.h"
#include "documents/CZrDocumentImpl.h"
#include "documents/CZrDocumentManagerImpl.h"
#include "platform/commands/ShellCommands.h"
#include "platform/drawing/OdEdCommandStack.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbDatabase.h"
#include "platform/drawing/db/OdDbHostAppServices.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/drawing/db/OdInitialize.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr int kWalkedEntities = 100000;

// A manager with one drawing of lines and circles in model space and a few
// entities in paper space, whose interface object is the program's.
struct WalkedDrawing : AddOnBenchDrawing
{
    // Without a database the drawing is left empty, and the bench tests the same pointer before it
    // walks.
    WalkedDrawing()
    {
        if (database == nullptr)
            return;
        // Both spaces stay open for write until the constructor returns, so they are closed again
        // before either walk opens anything for read.
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForWrite));
        OdDbBlockTableRecordPtr paper =
            OdDbBlockTableRecord::cast(database->getPaperSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < kWalkedEntities; ++i) {
            // The last of every thousand goes to paper space: 999, 1999 and so on up to 99999,
            // which makes 100 there and 99,900 in model space. A walk that stopped after model
            // space would therefore come up short.
            OdDbBlockTableRecordPtr& space = i % 1000 == 999 ? paper : model;
            // Every third entity is a circle, starting at 0, which gives 33,334 circles and 66,666
            // lines.
            if (i % 3 == 0) {
                OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
                circle->setDatabaseDefaults(database);
                circle->setCenter(OdGePoint3d(i, 0, 0));
                circle->setRadius(1.0);
                space->appendOdDbEntity(circle);
            } else {
                OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
                line->setDatabaseDefaults(database);
                line->setStartPoint(OdGePoint3d(i, 0, 0));
                line->setEndPoint(OdGePoint3d(i + 1, 1, 0));
                space->appendOdDbEntity(line);
            }
        }
    }
};

void WalkTheDrawing(benchmark::State& state)
{
    WalkedDrawing drawing;
    if (drawing.api == nullptr || drawing.database == nullptr) {
        state.SkipWithError("no drawing with an interface object");
        return;
    }
    double walkTime = 0.0, directTime = 0.0;
    for (auto _ : state) {
        int walked = 0;
        walkTime += BenchSecondsOf([&] {
            // The walk starts from a zero name, and each name returned becomes the starting point
            // of the next call. Any result other than HRT_NORM ends it, so an error looks like the
            // end here and shows only in the count.
            hrt_name at = {0, 0};
            hrt_name next = {0, 0};
            while (drawing.api->NextEntity(at, next) == HRT_NORM) {
                ++walked;
                at[0] = next[0];
                at[1] = next[1];
            }
        });
        int iterated = 0;
        // The baseline visits model space and then paper space, and opens every entity instead of
        // just counting ids, so its time includes the cost of opening. An id that does not open is
        // not counted.
        directTime += BenchSecondsOf([&] {
            for (const OdDbObjectId& spaceId :
                 {drawing.database->getModelSpaceId(), drawing.database->getPaperSpaceId()}) {
                OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(spaceId.openObject(OdDb::kForRead));
                for (OdDbObjectIteratorPtr it = space->newIterator(true, true); !it->done(); it->step(true, true)) {
                    OdDbObjectPtr entity = it->objectId().openObject(OdDb::kForRead);
                    iterated += entity.isNull() ? 0 : 1;
                }
            }
        });
        // The walk reaches every entity of both spaces (the sheet's viewport too).
        if (walked != iterated || walked < kWalkedEntities) {
            // Equal counts alone would also accept two walks that both found nothing, hence the
            // lower bound of 100,000. SkipWithError does not leave the loop by itself, so the
            // break is needed.
            state.SkipWithError("the walk did not reach every entity");
            break;
        }
    }
    // A walk of 300 ms against 200 ms direct gives 1.5. Zero means that no direct time was
    // measured.
    state.counters["walk_per_direct"] = directTime > 0.0 ? walkTime / directTime : 0.0;
}

} // namespace

// One iteration is enough, since a single pass already visits the whole drawing. The time the
// library prints covers both walks together; the counter is what separates them.
BENCHMARK(WalkTheDrawing)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

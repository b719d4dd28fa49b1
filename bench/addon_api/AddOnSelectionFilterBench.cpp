// Selecting with a filter against the plain work in the same run: "_X" with
// a two-item filter over a 100,000-entity drawing against building the data
// list of every entity alone ("filter_per_lists"). The filter test needs each
// entity's list, so the ratio shows what selecting and testing add to it.
#include "bench/addon_api/AddOnBenchDrawing.h"
#include "database/CZrBagFilerImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbCircle.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/kernel/HrtResBuf.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kFilteredEntities = 100000;

hrt_resbufW* FilterTextItem(int16_t code, const char16_t* text)
{
    hrt_resbufW* item = HrtNewRecordW(code);
    int32_t length = 0;
    while (text[length] != 0)
        ++length;
    item->resval.rstring = HrtAllocStringW(length);
    std::memcpy(item->resval.rstring, text, (static_cast<size_t>(length) + 1) * sizeof(char16_t));
    return item;
}

// Data lists are written through the program's bag filer, which the
// program registers at start-up; the bench does the same for its run.
struct RegisteredBagFiler
{
    RegisteredBagFiler() { CZrBagFilerImpl::rxInit(); }
    ~RegisteredBagFiler() { CZrBagFilerImpl::rxUninit(); }
};

void SelectAllWithAFilter(benchmark::State& state)
{
    AddOnBenchDrawing drawing;
    RegisteredBagFiler bagFiler;
    if (drawing.api == nullptr || drawing.database == nullptr) {
        state.SkipWithError("no drawing with an interface object");
        return;
    }
    {
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(drawing.database->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < kFilteredEntities; ++i) {
            if (i % 2 == 0) {
                OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
                circle->setDatabaseDefaults(drawing.database);
                circle->setCenter(OdGePoint3d(i, 0, 0));
                circle->setRadius(1.0);
                model->appendOdDbEntity(circle);
            } else {
                OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
                line->setDatabaseDefaults(drawing.database);
                line->setStartPoint(OdGePoint3d(i, 0, 0));
                line->setEndPoint(OdGePoint3d(i + 1, 1, 0));
                model->appendOdDbEntity(line);
            }
        }
    }
    // Lines on layer "0": half the drawing passes.
    hrt_resbufW* filter = FilterTextItem(0, u"line");
    filter->rbnext = FilterTextItem(8, u"0");
    double selectTime = 0.0, listTime = 0.0;
    for (auto _ : state) {
        int32_t selected = 0;
        selectTime += BenchSecondsOf([&] {
            hrt_name set = {0, 0};
            if (drawing.api->GetSelectionW(u"_X", nullptr, nullptr, filter, set) == HRT_NORM) {
                drawing.api->SelectionSetLength(set, &selected);
                drawing.api->FreeSelectionSet(set);
            }
        });
        int listed = 0;
        listTime += BenchSecondsOf([&] {
            OdDbBlockTableRecordPtr model =
                OdDbBlockTableRecord::cast(drawing.database->getModelSpaceId().openObject(OdDb::kForRead));
            for (OdDbObjectIteratorPtr it = model->newIterator(true, true); !it->done(); it->step(true, true)) {
                OdDbObjectPtr entity = it->objectId().openObject(OdDb::kForRead);
                hrt_resbufW* list = nullptr;
                if (!entity.isNull() &&
                    drawing.api->BuildEntityDataList(entity.get(), nullptr, false, &list) == HRT_NORM) {
                    ++listed;
                    HrtFreeListW(list);
                }
            }
        });
        if (selected != kFilteredEntities / 2 || listed != kFilteredEntities) {
            state.SkipWithError("the filter did not pass exactly the lines");
            break;
        }
    }
    HrtFreeListW(filter);
    state.counters["filter_per_lists"] = listTime > 0.0 ? selectTime / listTime : 0.0;
}

} // namespace

BENCHMARK(SelectAllWithAFilter)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// A selection set of 100,000 lines read by its automation members: Count and
// Item(i) for every position, against the plain way of doing the same job in
// the same run (one copy of the set's ids, its size, and the automation object
// of each id made from that copy). A third loop copies the ids on every call,
// as a set that hands out its id array would; it runs on a sample of calls
// and is scaled to the whole set. The counters are the ratios of the times.
#include "automation/objects/CZrAcadSelectionSets.h"
#include "platform/dbautomation/OdOxObjects.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/render/CZrSelectionSetImpl.h"
#include "tests/support/QuietProgramDrawings.h"
#include "tests/support/RegistryDocument.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

constexpr int kSetEntities = 100000;
constexpr int kCopyingSample = 200;

double SetBenchSeconds(const std::function<void()>& loop)
{
    const auto start = std::chrono::steady_clock::now();
    loop();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The entity object of an id as Item gives it, released at once.
void TouchEntityObject(const OdDbObjectId& id)
{
    IUnknown* object = OdOxGetIUnknownOfObject(id, nullptr);
    IDispatch* entity = nullptr;
    if (object && SUCCEEDED(object->QueryInterface(IID_IAcadEntity, reinterpret_cast<void**>(&entity))))
        entity->Release();
    if (object)
        object->Release();
}

void CountAndItem(benchmark::State& state)
{
    QuietProgramDrawings program;
    CZrDatabaseImpl* database = program.drawings.NewDatabase();
    RegistryDocument document;
    document.AttachDatabase(OdRxObjectPtr(database));
    CZrSelectionSetImplPrivate* set = CreateSelectionSetImpl(&document, 0);
    document.Sets().Add(set); // the registry owns it from here
    {
        OdDbBlockTableRecordPtr space = database->getModelSpaceId().safeOpenObject(OdDb::kForWrite);
        for (int i = 0; i < kSetEntities; ++i) {
            OdDbLinePtr line = OdDbLine::createObject();
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i, 1, 0));
            set->Append(space->appendOdDbEntity(line), false);
        }
    }
    CComObject<CZrAcadSelectionSet>* object = nullptr;
    CComObject<CZrAcadSelectionSet>::CreateInstance(&object);
    object->AddRef();
    object->Init(&document, set);

    double members = 0, oneCopy = 0, copying = 0;
    int64_t checksum = 0;
    for (auto _ : state) {
        members += SetBenchSeconds([&] {
            int32_t count = 0;
            object->Count(&count);
            for (int32_t i = 0; i < count; ++i) {
                CComVariant index(i);
                CComPtr<IDispatch> entity;
                object->Item(index, &entity);
                checksum += entity ? 1 : 0;
            }
        });
        oneCopy += SetBenchSeconds([&] {
            const std::vector<OdDbObjectId> ids = set->objectIdArray();
            const int32_t count = int32_t(ids.size());
            for (int32_t i = 0; i < count; ++i)
                TouchEntityObject(ids[std::size_t(i)]);
            checksum += count;
        });
        copying += SetBenchSeconds([&] {
                       for (int32_t i = 0; i < kCopyingSample; ++i) {
                           const int32_t count = int32_t(set->objectIdArray().size());
                           const std::vector<OdDbObjectId> ids = set->objectIdArray();
                           if (i < count)
                               TouchEntityObject(ids[std::size_t(i)]);
                       }
                   }) *
                   (double(kSetEntities) / kCopyingSample);
    }
    benchmark::DoNotOptimize(checksum);
    state.counters["members_ms"] = members * 1e3 / double(state.iterations());
    state.counters["members_per_one_copy"] = oneCopy > 0 ? members / oneCopy : 0;
    state.counters["copy_per_call_per_members"] = members > 0 ? copying / members : 0;
    object->Init(nullptr, nullptr);
    object->Release();
}

BENCHMARK(CountAndItem)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

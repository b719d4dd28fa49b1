// GetVariable of a Document object through IDispatch::Invoke by dispid, and by
// name (GetIDsOfNames then Invoke), against the direct call of the member, in
// the same run; the counters "invoke_per_direct" and "by_name_per_direct" are
// the ratios of the times.
#include "bench/BenchSeconds.h"
#include "bench/BenchVariables.h"
#include "automation/objects/CZrAcadDocument.h"
#include "database/CZrDatabaseImpl.h"
#include "database/DatabaseServices.h"
#include "hostservices/CZrHostAppServicesImpl.h"
#include "platform/com/ComRuntime.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/CZrDocument.h"
#include "sysvars/dictionary/SystemVariableAccessors.h"
#include "sysvars/dictionary/SystemVariableDictionary.h"
#include "tests/support/ProgramDrawings.h"
#include "tests/support/QuietDatabaseServices.h"
#include "tests/support/WindowlessDocument.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <chrono>
#include <functional>

namespace {

// Runs three loops of a million passes on one COM object in each benchmark iteration and adds the
// seconds of each loop to its own total; the totals become counters once the iterations are over.
// The objects form a chain: the environment supplies the drawing, the document attaches it, and
// the automation object points at the document. They are set up in that order, and the object lets
// go of the document before the locals are destroyed.
constexpr int kCalls = 1000000;

// The document a Document object stands for: only its drawing is used here.
class BenchDocument final : public WindowlessDocument
{
public:
    explicit BenchDocument(OdDbDatabase* database) : WindowlessDocument(false)
    {
        AttachDatabase(OdRxObjectPtr(database));
    }
};

// The variables with the automation type library registered in a folder of
// the run's own.
struct Environment : BenchVariables
{
    Environment()
    {
        // The registry file has to be set before the registration, so that the type library's
        // entries go there. The folder is a member, so it already exists when this body runs.
        SetComRegistryFile(registryFolder.filePath(QStringLiteral("registry.ini")));
        RegisterTypeLib(true, QStringLiteral("/opt/orvel/bin/orvel"));
    }

    QTemporaryDir registryFolder;
};

void GetVariable(benchmark::State& state)
{
    Environment environment;
    BenchDocument document(environment.drawing);
    CComObject<CZrAcadDocument>* object = nullptr;
    CComObject<CZrAcadDocument>::CreateInstance(&object);
    // CreateInstance leaves the reference count at zero, so this takes the first reference; the
    // Release at the end gives it back.
    object->AddRef();
    object->SetDocument(&document);
    IDispatch* dispatch = object;

    const QString name = QStringLiteral("LTSCALE");
    const char16_t* names[] = {u"GetVariable"};
    DISPID id = 0;
    // Looked up once, before any timing, so that the second loop pays for Invoke alone.
    dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    CComVariant argument(name);
    DISPPARAMS params;
    params.rgvarg = &argument;
    params.cArgs = 1;

    double direct = 0, invoke = 0, byName = 0;
    for (auto _ : state) {
        direct += BenchSecondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                VARIANT value;
                object->GetVariable(name, &value);
                benchmark::DoNotOptimize(value.dblVal);
            }
        });
        invoke += BenchSecondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                VARIANT value;
                dispatch->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &value, nullptr, nullptr);
                benchmark::DoNotOptimize(value.dblVal);
            }
        });
        byName += BenchSecondsOf([&] {
            for (int i = 0; i < kCalls; ++i) {
                // Looked up again on each pass, so this total holds both the name lookup and the
                // call.
                DISPID looked = 0;
                dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &looked);
                VARIANT value;
                dispatch->Invoke(looked, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, &value, nullptr,
                                 nullptr);
                benchmark::DoNotOptimize(value.dblVal);
            }
        });
    }
    // The totals are in seconds: 0.05 s for 1,000,000 calls in one iteration gives 0.05 * 1e9 /
    // 1e6 = 50 ns a call.
    state.counters["direct_ns"] = direct * 1e9 / kCalls / double(state.iterations());
    state.counters["invoke_per_direct"] = direct > 0 ? invoke / direct : 0;
    state.counters["by_name_per_direct"] = direct > 0 ? byName / direct : 0;
    // The document is a local of this function, so the object must not keep its address after the
    // function returns.
    object->SetDocument(nullptr);
    object->Release();
}

BENCHMARK(GetVariable)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

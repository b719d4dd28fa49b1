// A LISP routine walking 100,000 lines with ssget "X", ssname, entget and
// entmod against the add-on interface's own walk of the same drawing with the
// same operations, in the same run ("lisp_per_interface"; the aim is under 3).
#include "bench/addon_api/AddOnBenchDrawing.h"
#include "database/CZrBagFilerImpl.h"
#include "platform/drawing/db/OdDbBlockTableRecord.h"
#include "platform/drawing/db/OdDbLine.h"
#include "platform/lisp/ViVOROInterface.h"
#include "tests/platform/lisp/LispTestKernel.h"

#include <benchmark/benchmark.h>

#include <QLibrary>

namespace {

constexpr int kLines = 100000;

// Data lists are read and written through the program's bag filer, which the
// program registers at start-up; the bench does the same for its run.
struct LinesDrawing : AddOnBenchDrawing
{
    LinesDrawing()
    {
        // Registered before the early return, so the destructor's rxUninit has its counterpart
        // even when there is no database.
        CZrBagFilerImpl::rxInit();
        if (database == nullptr)
            return;
        OdDbBlockTableRecordPtr model =
            OdDbBlockTableRecord::cast(database->getModelSpaceId().openObject(OdDb::kForWrite));
        for (int i = 0; i < kLines; ++i) {
            OdSmartPtr<OdDbLine> line = OdDbLine::createObject();
            line->setDatabaseDefaults(database);
            line->setStartPoint(OdGePoint3d(i, 0, 0));
            line->setEndPoint(OdGePoint3d(i + 1, 1, 0));
            model->appendOdDbEntity(line);
        }
    }
    // Runs before the base class is destroyed, so the filer is unregistered while the base's
    // drawing still exists. A copy would unregister it a second time, hence the deleted copy
    // operations.
    ~LinesDrawing() { CZrBagFilerImpl::rxUninit(); }
    LinesDrawing(const LinesDrawing&) = delete;
    LinesDrawing& operator=(const LinesDrawing&) = delete;
};

// The interface's own walk: every line's data list, its start moved up by 1.
int InterfaceWalk(CZrAPI& api)
{
    hrt_resbufW* filter = api.NewResBufW(0);
    filter->resval.rstring = api.AllocStringW(4);
    // Five characters are copied: the four letters and the closing zero.
    std::char_traits<char16_t>::copy(filter->resval.rstring, u"LINE", 5);
    hrt_name set = {0, 0};
    const int32_t got = api.GetSelectionW(u"X", nullptr, nullptr, filter, set);
    // Freed before the result is checked, so the early return does not leak the filter.
    api.FreeListW(filter);
    if (got != HRT_NORM)
        return 0;
    int32_t length = 0;
    api.SelectionSetLength(set, &length);
    int modified = 0;
    for (int32_t i = 0; i < length; ++i) {
        hrt_name entity = {0, 0};
        api.SelectionSetEntityName(set, i, entity);
        hrt_resbufW* data = api.GetEntityDataW(entity, 0);
        // Group 10 holds a line's start point and rpoint[1] is its y. The list is changed in
        // place, then handed back whole to ModifyEntityW.
        for (hrt_resbufW* item = data; item != nullptr; item = item->rbnext)
            if (item->restype == 10)
                item->resval.rpoint[1] += 1.0;
        // Counts only accepted changes; the caller compares the sum with kLines, so a failed
        // selection, which returns 0, is caught there too.
        modified += api.ModifyEntityW(data) == HRT_NORM ? 1 : 0;
        api.FreeListW(data);
    }
    api.FreeSelectionSet(set);
    return modified;
}

// Does the same work as InterfaceWalk. For a start of (5 1 0), assoc yields (10 5 1 0), cdr drops
// the 10, mapcar adds (0 1 0), and cons and subst put (10 5 2 0) back into the list. The counter
// done grows only when entmod returns non-nil, and standing last it becomes the value of the whole
// script. Setting ss to nil lets go of the selection set first.
const char16_t* const kLispWalk =
    u"(setq ss (ssget \"X\" '((0 . \"LINE\"))) i 0 n (sslength ss) done 0)"
    u"(while (< i n)"
    u"  (setq ed (entget (ssname ss i)))"
    u"  (if (entmod (subst (cons 10 (mapcar '+ (cdr (assoc 10 ed)) '(0 1 0))) (assoc 10 ed) ed))"
    u"    (setq done (1+ done)))"
    u"  (setq i (1+ i)))"
    u"(setq ss nil)"
    u"done";

void LispWalkAgainstTheInterfaceWalk(benchmark::State& state)
{
    LinesDrawing drawing;
    QLibrary module(QStringLiteral(ORVEL_VIVORO_PATH));
    if (drawing.api == nullptr || !module.load()) {
        state.SkipWithError("no drawing with an interface object, or no engine");
        // Nothing has been created in the engine's module yet, so leaving here needs no clean-up.
        return;
    }
    auto create = reinterpret_cast<CreateViVOROFunction>(module.resolve("CreateViVORO"));
    auto destroy = reinterpret_cast<DeleteViVOROFunction>(module.resolve("DeleteViVORO"));
    LispTestKernel kernel;
    kernel.api = drawing.api;
    ViVOROEngine* engine = create();
    engine->attach(&kernel);
    double lispTime = 0.0, interfaceTime = 0.0;
    for (auto _ : state) {
        int walked = 0;
        // Both walks change the same drawing: this one moves the starts from y = 0 to 1, the LISP
        // one then from 1 to 2.
        interfaceTime += BenchSecondsOf([&] { walked = InterfaceWalk(*drawing.api); });
        ViVOROValue done;
        lispTime += BenchSecondsOf([&] { engine->evaluate(kLispWalk, done, true); });
        // Both counts must match, or the ratio would compare different amounts of work.
        if (walked != kLines || done.kind != ViVOROValue::Kind::Int || done.integer != kLines) {
            state.SkipWithError("a walk did not change every line");
            break;
        }
    }
    // Also reached after the break above, so a failed pass still closes the engine. It is
    // destroyed by its own module's function while the kernel it is attached to still exists.
    engine->documentClosing();
    destroy(engine);
    state.counters["lisp_s"] = lispTime;
    state.counters["interface_s"] = interfaceTime;
    state.counters["lisp_per_interface"] = interfaceTime > 0.0 ? lispTime / interfaceTime : 0.0;
}

} // namespace

BENCHMARK(LispWalkAgainstTheInterfaceWalk)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

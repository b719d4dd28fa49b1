// The engine's entity selection: the three requests (SSGet, Entsel, Nentsel),
// the mode dispatch, the pick callback for list answers, the interactive
// selection loop and its area and polygon continuation. The selecting itself
// is the selection set's.

#include "input/CZrUserIOImpl.h"

#include "input/RequestFrame.h"
#include "input/UserIOText.h"
#include "platform/commandsbase/CZrUserIOTrackers.h"
#include "platform/drawing/OdGeMatrix3d.h"
#include "platform/drawing/OdGeTol.h"
#include "platform/drawing/VariableValueAsInt.h"
#include "platform/drawing/db/OdDbDictionary.h"
#include "platform/kernel/CZrDatabase.h"
#include "platform/kernel/CZrDocument.h"
#include "platform/kernel/CZrUtils.h"
#include "platform/render/CZrSelectionSetImpl.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Lies above the low byte that holds the mode, so one number carries both: 0x201 is mode 1 with
// nested selection.
constexpr int kNestedBit = 0x200;

// A selection request's own input context, for as long as the request runs,
// which selects into `handle`.
class SelectingContextScope
{
public:
    SelectingContextScope(CZrUserIOImpl& engine, CZrSelectionSet* handle)
        : m_scope(engine), m_context(*engine.GetCurrentContext())
    {
        m_context.m_selectingEntities = true;
        m_context.m_selectionSet = handle;
    }
    CZrUserIOContext* operator->() const { return &m_context; }
    CZrUserIOContext& operator*() const { return m_context; }

private:
    // Must stay declared before m_context. Members are initialised in this order, and the
    // reference has to be taken once the request's own context is the current one.
    RequestContextScope m_scope;
    CZrUserIOContext& m_context;
};

// The lists a pick of the request answers with are gathered afresh.
CZrUserIOContext::SelectionRecord& WatchPicks(CZrUserIOContext& context, CZrSelectionSet* handle)
{
    // The record lives in the context itself, so a reference to it stays good when WatchPicks is
    // called again for the next round. Only its contents are reset.
    CZrUserIOContext::SelectionRecord& record = context.m_selectionRecord;
    record = CZrUserIOContext::SelectionRecord();
    record.selectionSet = handle;
    // SelectionPickCallback compares this address with the current context's record before it
    // accepts an answer, so the two have to be set together.
    context.m_pickCallbackData = &record;
    context.m_pickCallback = &CZrUserIOImpl::SelectionPickCallback;
    return record;
}

CZrString BoldPrompt(const char* source)
{
    return CZrString(u"\n") + PromptLine(TrUserIO(source));
}

CZrString Upper(const CZrString& text)
{
    // Used on both typed and listed keywords, so "_CRossline" matches "_CROSSLINE" whatever its
    // capitals, which mark the abbreviation.
    return CZrString(text.toQString().toUpper());
}

// Runs `undo` when the scope ends, whatever way it ends.
template <class Undo>
class OnExit
{
public:
    explicit OnExit(Undo undo) : m_undo(std::move(undo)) {}
    ~OnExit()
    {
        // An exception that left a destructor while another one is unwinding would end the
        // program, so it stops here.
        try {
            m_undo();
        } catch (...) {
        }
    }
    // A copy would run the undo a second time.
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    Undo m_undo;
};

// A selection request's end: it runs once, where the request calls it, or on
// the way out of an error, which the request then answers with kError.
template <class End>
class RequestEnd
{
public:
    // Takes the code by reference, so the end sees the value at the moment it runs. The code
    // variable must therefore be declared before this object.
    RequestEnd(int& code, End end) : m_code(code), m_end(std::move(end)) {}
    ~RequestEnd()
    {
        try {
            if (!m_ended) {
                // Getting here without the explicit call means the request was left early, so the
                // end has to report an error and not the last code stored.
                m_code = OdRoadResult::kError;
                (*this)();
            }
        } catch (...) {
        }
    }
    RequestEnd(const RequestEnd&) = delete;
    RequestEnd& operator=(const RequestEnd&) = delete;
    void operator()()
    {
        if (m_ended)
            return;
        // Set before the end runs: if the end throws, the destructor then does not run it again.
        m_ended = true;
        m_end();
    }

private:
    int& m_code;
    End m_end;
    bool m_ended = false;
};

// The remove flags a request gave its set are taken back at its end.
void RestoreRemoveFlags(CZrSelectionSetImpl* set, int savedFlags, int requestFlags)
{
    // The saved flags go back first, so the Remove call below runs under them and not under the
    // request's.
    set->SetRemoveFlags(savedFlags);
    if (requestFlags & 0x10)
        set->Remove(0x10, nullptr, false);
}

// A tracker in the additional trackers for as long as the scope lasts.
class ExtraTracker
{
public:
    ExtraTracker(std::vector<CZrTracker*>& extras, CZrTracker* tracker) : m_extras(extras), m_tracker(tracker)
    {
        // A null tracker is allowed and leaves the list alone, so a caller need not test whether
        // it made a cursor.
        if (m_tracker)
            m_extras.push_back(m_tracker);
    }
    ~ExtraTracker()
    {
        if (m_tracker) {
            // Looked up by address and not popped from the back, because the list may be the
            // caller's and may have changed in the meantime.
            auto it = std::find(m_extras.begin(), m_extras.end(), m_tracker);
            if (it != m_extras.end())
                m_extras.erase(it);
        }
    }
    ExtraTracker(const ExtraTracker&) = delete;
    ExtraTracker& operator=(const ExtraTracker&) = delete;

private:
    // The list holds plain pointers and owns nothing. Both the list and the tracker must outlive
    // this scope.
    std::vector<CZrTracker*>& m_extras;
    CZrTracker* m_tracker;
};

// The global name is what KeywordStep compares, in upper case, while the local one is a
// translation key. A new row also needs a branch in KeywordStep, or choosing it ends the loop with
// kError.
struct SelectionKeyword
{
    int bit;
    const char16_t* global;
    const char* local;
};

// The loop's keywords by the caller's bits, in the order they are offered.
const SelectionKeyword kSelectionKeywords[] = {
    {0x01, u"_Window", "Window"},
    {0x02, u"_Last", "Last"},
    {0x04, u"_Crossing", "Crossing"},
    {0x10, u"_BOX", "BOX"},
    {0x08, u"_ALL", "ALL"},
    {0x20, u"_Fence", "Fence"},
    {0x20, u"_CRossline", "CRossline"},
    {0x40, u"_WPolygon", "WPolygon"},
    {0x80, u"_CPolygon", "CPolygon"},
    {0x100, u"_Group", "EGroup"},
    {0x1000, u"_Add", "Add"},
    {0x2000, u"_Remove", "Remove"},
    {0x4000, u"_Multiple", "Multiple"},
    {0x8000, u"_Previous", "Previous"},
    {0x10000, u"_Undo", "Undo"},
    {0x20000, u"_AUto", "AUto"},
    {0x40000, u"_SIngle", "SIngle"},
    {0x80000, u"_SUbobject", "SUbobject"},
    {0x100000, u"_Object", "Object"},
};

// Fence and CRossline share a bit, so 0x21 offers Window, Fence and CRossline. With no bits the
// list is empty.
CZrKeywordArray SelectionKeywordsFor(int bits)
{
    CZrKeywordArray keywords;
    for (const SelectionKeyword& keyword : kSelectionKeywords)
        if (bits & keyword.bit)
            keywords.push_back(CZrString(keyword.global),
                               TrUserIO(keyword.local, "selection option; letter case matters"));
    return keywords;
}

} // namespace

// ---- helpers

int CZrUserIOImpl::SelectionVariable(const char16_t* name, int fallback) const
{
    CZrDatabase* database = GetDatabase();
    if (!database)
        return fallback;
    // A variable that cannot be read must not stop a selection, so an exception gives the
    // fallback, just as a missing database does.
    try {
        return VariableValueAsInt(database->getSysVar(OdString(name)).get(), fallback);
    } catch (...) {
        return fallback;
    }
}

// The pick box as a length in drawing units. A field 200 units wide on 1000 pixels is 0.2 units a
// pixel, so a PICKBOX of 3 gives 0.6. An active view is required.
double CZrUserIOImpl::GetPickAperture()
{
    CZrView* view = GetActiveView();
    const double device = view->GetDeviceWidth();
    double unitsPerPixel = device > 0 ? std::fabs(view->GetFieldWidth() / device) : 1.0;
    // A view that was never laid out (no size yet) has no scale: one unit a pixel.
    if (!std::isfinite(unitsPerPixel) || unitsPerPixel <= 0)
        unitsPerPixel = 1.0;
    return SelectionVariable(u"PICKBOX", 3) * unitsPerPixel;
}

void CZrUserIOImpl::PrintSelectionResults(CZrSelectionSetImpl* set)
{
    if (set && m_echoSelectionResults && !IsOutputSuppressed())
        set->PrintResults(this);
}

// ---- the requests

int CZrUserIOImpl::SelectFromPoint(const OdGePoint3d& point, CZrSelectionSet* handle)
{
    CZrSelectionSetImplPrivate* set = ss_impl(handle);
    if (!set)
        return OdRoadResult::kError;
    // Only an input context is opened here, without the selecting marks of SelectingContextScope.
    // Mode 1 then takes what lies under the point, or reads a second corner when nothing does.
    RequestContextScope scope(*this);
    return PolygonSelectionLoop(point, set, 1, {});
}

CZrSelectionSet* CZrUserIOImpl::GetPickFirstSelection()
{
    return GetMainSelectionSet();
}

int CZrUserIOImpl::SSGet(int mode, CZrSelectionSet* handle, int keywordBits, const CZrString& entitiesPrompt,
                         const CZrString& removePrompt, const hrt_resbufW* filter, std::vector<OdGePoint3d>* points,
                         int single, int removeFlags, std::vector<CZrTracker*>* additional)
{
    // impliedAllowed is not passed on, since RequestSelection sets it in the steps it builds for
    // itself.
    return RequestSelection(mode, handle,
                            {.entitiesPrompt = entitiesPrompt,
                             .removePrompt = removePrompt,
                             .filter = filter,
                             .points = points,
                             .keywordBits = keywordBits,
                             .single = single,
                             .removeFlags = removeFlags,
                             .additional = additional});
}

// Selects by the mode in the low byte. Mode 1 repeats after each kNormal round until the user
// presses Enter, gives one of the caller's keywords or cancels, or an error comes. The other modes
// run once.
int CZrUserIOImpl::RequestSelection(int mode, CZrSelectionSet* handle, const SelectionOptions& options)
{
    const int removeFlags = options.removeFlags;
    std::vector<OdGePoint3d>* points = options.points;
    CZrSelectionSetImplPrivate* set = ss_impl(handle);
    if (!set)
        return OdRoadResult::kError;
    SelectingContextScope context(*this, handle);
    context->m_singlePick = false;
    const int savedFlags = set->GetRemoveFlags();
    set->SetRemoveFlags(removeFlags);
    std::vector<OdGePoint3d> own;
    // Serves in both directions: the points given for a mode are read from it, and the points
    // picked are added to it.
    std::vector<OdGePoint3d>& list = points ? *points : own;
    const bool savedNested = set->IsNestedEntSelect();
    const bool nested = mode & kNestedBit;
    // The nested mark and the reduced flags belong to this request only. Both old values were
    // saved above and are put back by the end.
    if (nested) {
        set->SetNestedEntSelect(true);
        set->SetRemoveFlags(removeFlags & ~0x08);
    }
    // Built now because BuildPrompt lists the keywords in force at this moment, and the loop's own
    // InitGet calls replace them later.
    const CZrString entities =
        options.entitiesPrompt.isEmpty() ? BuildPrompt(TrUserIO("Specify entities")) : options.entitiesPrompt;
    const CZrString removing =
        options.removePrompt.isEmpty() ? BuildPrompt(TrUserIO("Remove entities")) : options.removePrompt;
    // Nothing that can fail with a return code stands between this and the end below, so the begin
    // event gets its matching end event. The null check for the set has to stay above it.
    FireBeginSSGet();
    int code = OdRoadResult::kError;
    // The end runs once on every exit; an error still restores the set and
    // tells the reactors before it travels on.
    RequestEnd end(code, [&] {
        if (nested)
            set->SetNestedEntSelect(savedNested);
        // The echo is turned on again for the next request, so switching it off lasts for one
        // request.
        SetSelectionResultsEcho(true);
        set->ClearObjectFilters();
        // After a cancel the engine's id array keeps the result of the request before.
        if (code != OdRoadResult::kCancel)
            SetObjectIdArray(set->GetIdArray());
        RestoreRemoveFlags(set, savedFlags, removeFlags);
        // Comes last, so the reactors get the ids as they stand after the flags are back and
        // RestoreRemoveFlags has run. Entsel and Nentsel tell their reactors first.
        FireEndSSGet(code, set->GetIdArray());
    });
    const int low = mode & 0xFF;
    CZrUserIOContext::SelectionRecord& record = WatchPicks(*context, handle);
    const SelectionOptions steps{.entitiesPrompt = entities,
                                 .removePrompt = removing,
                                 .filter = options.filter,
                                 .points = &list,
                                 .keywordBits = options.keywordBits,
                                 .single = options.single,
                                 .removeFlags = removeFlags,
                                 .additional = options.additional,
                                 .impliedAllowed = true};
    code = SelectByMode(low, set, steps);
    while (code != OdRoadResult::kCancel) {
        // A direct mode that leaves the set empty is an error even if SelectByMode answered
        // kNormal. Mode 1 is exempt, since a round that finds nothing just leads to the next.
        if (low != 1 && set->GetLength() == 0)
            code = OdRoadResult::kError;
        // The pick callback ends a read with kError even when it took the answer. These flags tell
        // that case from a real error and turn it into kNormal.
        if (record.selectionArrived) {
            code = OdRoadResult::kNormal;
            PrintSelectionResults(set);
        }
        if (record.pointArrived) {
            const OdGePoint3d arrived(record.point[0], record.point[1], record.point[2]);
            list.push_back(arrived);
            if (CZrDatabase* database = GetDatabase())
                database->SetLASTPOINT(arrived);
        }
        if (code == OdRoadResult::kCancel || code == OdRoadResult::kError || code == OdRoadResult::kNone)
            break;
        if (code == OdRoadResult::kKeywordOrEmpty) {
            // A plain Enter ends the request: kNormal if the set holds something, kNone if not.
            // With text in m_lastInput the code stays as it is, so that the caller can read its
            // keyword there.
            if (m_lastInput.isEmpty())
                code = set->GetLength() > 0 ? OdRoadResult::kNormal : OdRoadResult::kNone;
            break;
        }
        if (low != 1)
            break;
        // Without a fresh record, the flags of the last pick would still be set and would count
        // again in the next round.
        WatchPicks(*context, handle);
        code = SelectByMode(low, set, steps);
    }
    // Has to be called before the return. Left to the destructor, the end would report kError to
    // the reactors for a request that went well.
    end();
    return code;
}

namespace {

// The mode a single-entity request starts in, or 0 for the single-point loop.
int InitialEntselMode(int flags)
{
    // Bits outside these six do not choose a starting mode. They are still offered as keywords,
    // because SingleEntitySteps passes the same flags on.
    if (!(flags & (0x01 | 0x04 | 0x10 | 0x20 | 0x40 | 0x80)))
        return 0;
    // The order of the tests is the precedence: 0x05 gives mode 1, 0x01 alone gives 9, and 0x21
    // also gives 9, because the 0x20 test comes later.
    if (flags & 0x10)
        return 1;
    if ((flags & 0x01) && (flags & 0x04))
        return 1;
    if (flags & 0x01)
        return 9;
    if (flags & 0x04)
        return 3;
    if (flags & 0x20)
        return 6;
    if (flags & 0x40)
        return 10;
    // Only 0x80 can be left, as the first test let no other bits through.
    return 5;
}

// The steps of a single-entity request: one prompt, its flags as the
// selection keywords, one pick.
SelectionOptions SingleEntitySteps(const CZrString& prompt, int flags, const hrt_resbufW* filter,
                                   std::vector<OdGePoint3d>* points, int removeFlags,
                                   std::vector<CZrTracker*>* additional)
{
    // One prompt serves for adding and removing, so the text stays the same when the set is in
    // remove mode.
    return {.entitiesPrompt = prompt,
            .removePrompt = prompt,
            .filter = filter,
            .points = points,
            .keywordBits = flags,
            .single = 1,
            .removeFlags = removeFlags,
            .additional = additional,
            .impliedAllowed = true};
}

} // namespace

int CZrUserIOImpl::Entsel(const CZrString& prompt, CZrSelectionSet* handle, const hrt_resbufW* filter,
                          OdGePoint3d& point, bool& pointReturned, int flags, int removeFlags,
                          std::vector<CZrTracker*>* additional)
{
    CZrSelectionSetImplPrivate* set = ss_impl(handle);
    if (!set)
        return OdRoadResult::kError;
    SelectingContextScope context(*this, handle);
    context->m_singlePick = true;
    // Compared after the selection, to tell an Enter that follows a change to the set from an
    // Enter with nothing done.
    const int before = set->GetLength();
    // PICKSTYLE and PICKDRAG are 0 for the request and come back on every exit.
    CZrDatabase* database = GetDatabase();
    OdResBufPtr savedStyle, savedDrag;
    if (database) {
        try {
            // Both values are read before either is changed, so a failing read leaves the drawing
            // as it was. A value that was not saved stays null, and the end skips it.
            savedStyle = database->getSysVar(OdString(u"PICKSTYLE"));
            savedDrag = database->getSysVar(OdString(u"PICKDRAG"));
            database->setSysVar(OdString(u"PICKSTYLE"), OdResBuf::newRb(OdResBuf::kRtInt16, std::int16_t(0)).get());
            database->setSysVar(OdString(u"PICKDRAG"), OdResBuf::newRb(OdResBuf::kRtInt32, std::int32_t(0)).get());
        } catch (...) {
        }
    }
    const int savedFlags = set->GetRemoveFlags();
    set->SetRemoveFlags(removeFlags);
    FireBeginEntsel();
    CZrUserIOContext::SelectionRecord& record = WatchPicks(*context, handle);
    int code = OdRoadResult::kError;
    // Tells the reactors first, with the request's flags still on the set, and then puts back
    // echo, filters, flags and variables.
    RequestEnd end(code, [&] {
        FireEndEntsel(code, set->GetIdArray());
        SetSelectionResultsEcho(true);
        set->ClearObjectFilters();
        RestoreRemoveFlags(set, savedFlags, removeFlags);
        // The context must not keep pointing at the caller's set once the request is over.
        context->m_selectionSet = nullptr;
        if (database) {
            try {
                if (!savedStyle.isNull())
                    database->setSysVar(OdString(u"PICKSTYLE"), savedStyle.get());
                if (!savedDrag.isNull())
                    database->setSysVar(OdString(u"PICKDRAG"), savedDrag.get());
            } catch (...) {
            }
        }
    });
    // Cleared before anything is selected, so after a cancel or kNone it reads false and `point`
    // is unchanged.
    pointReturned = false;
    std::vector<OdGePoint3d> list;
    const SelectionOptions steps = SingleEntitySteps(prompt, flags, filter, &list, removeFlags, additional);
    const int initial = InitialEntselMode(flags);
    if (initial)
        code = SelectByMode(initial, set, steps);
    else
        code = SelectEntities(14, set, steps, nullptr);
    if (code != OdRoadResult::kNone && code != OdRoadResult::kCancel) {
        if (record.selectionArrived) {
            code = OdRoadResult::kNormal;
            PrintSelectionResults(set);
        }
        if (record.pointArrived) {
            point = OdGePoint3d(record.point[0], record.point[1], record.point[2]);
            if (database)
                database->SetLASTPOINT(point);
            pointReturned = true;
        }
        // An empty answer also comes from SelectEntities when it took over the selection made
        // before the command. The changed length then makes it kNormal. If nothing changed,
        // kNoEmpty turns the Enter into an error, and otherwise the caller gets kKeywordOrEmpty.
        if (code == OdRoadResult::kKeywordOrEmpty && m_lastInput.isEmpty()) {
            if (set->GetLength() != before)
                code = OdRoadResult::kNormal;
            else if (context->m_options & kNoEmpty)
                code = OdRoadResult::kError;
        }
        // A pick that hit nothing comes back from the loop as kNormal, and the empty set makes it
        // an error here. Otherwise the first point in the list replaces one that came through the
        // callback.
        if (code != OdRoadResult::kKeywordOrEmpty && set->GetLength() == 0) {
            code = OdRoadResult::kError;
        } else if (code != OdRoadResult::kError && !list.empty()) {
            pointReturned = true;
            point = list.front();
        }
    }
    end();
    return code;
}

int CZrUserIOImpl::Nentsel(const CZrString& prompt, CZrSelectionSet* handle, const hrt_resbufW* filter,
                           OdGePoint3d& point, int usePoint, OdGeMatrix3d& transform, OdArray<OdDbObjectId>& containers,
                           int flags, int removeFlags, std::vector<CZrTracker*>* additional)
{
    CZrSelectionSetImplPrivate* set = ss_impl(handle);
    if (!set)
        return OdRoadResult::kError;
    SelectingContextScope context(*this, handle);
    context->m_nestedPick = true;
    const int before = set->GetLength();
    const int savedFlags = set->GetRemoveFlags();
    set->SetRemoveFlags(removeFlags);
    FireBeginNentsel();
    CZrUserIOContext::SelectionRecord& record = WatchPicks(*context, handle);
    std::vector<OdGePoint3d> list;
    // A given point takes the place of a pick. With no starting mode it is selected directly
    // below. With mode 3 or 9, SelectByMode takes it as the first corner and asks for the second.
    if (usePoint)
        list.push_back(point);
    const bool savedNested = set->IsNestedEntSelect();
    // Set just for this request. The end puts back the value saved above, as the set belongs to
    // the caller.
    set->SetNestedEntSelect(true);
    int code = OdRoadResult::kError;
    RequestEnd end(code, [&] {
        FireEndNentsel(code, set->GetFirstObjectId());
        SetSelectionResultsEcho(true);
        set->SetNestedEntSelect(savedNested);
        set->ClearObjectFilters();
        RestoreRemoveFlags(set, savedFlags, removeFlags);
        context->m_selectionSet = nullptr;
    });
    const SelectionOptions steps = SingleEntitySteps(prompt, flags, filter, &list, removeFlags, additional);
    const int initial = InitialEntselMode(flags);
    if (initial) {
        code = SelectByMode(initial, set, steps);
    } else if (list.empty()) {
        code = SelectEntities(14, set, steps, nullptr);
    } else {
        set->SelectByPoint(point, GetPickAperture(), GetActiveView(), filter, true);
        // Set whether or not something was hit. A miss shows as an empty set further down and
        // becomes kError.
        code = OdRoadResult::kNormal;
    }
    // Reset before the results are looked at, so after a cancel or an error the caller does not
    // find values from an earlier call.
    transform = OdGeMatrix3d();
    containers.clear();
    if (code != OdRoadResult::kCancel) {
        if (record.selectionArrived) {
            code = OdRoadResult::kNormal;
            PrintSelectionResults(set);
        }
        if (record.pointArrived)
            point = OdGePoint3d(record.point[0], record.point[1], record.point[2]);
        if (code == OdRoadResult::kKeywordOrEmpty && m_lastInput.isEmpty() && set->GetLength() != before)
            code = OdRoadResult::kNormal;
        if (code != OdRoadResult::kKeywordOrEmpty) {
            if (set->GetLength() == 0) {
                code = OdRoadResult::kError;
                // The point is handed back on a miss too, but LASTPOINT moves only in the branch
                // for a hit.
                if (!list.empty())
                    point = list.front();
            } else if (code != OdRoadResult::kError && !list.empty()) {
                point = list.front();
                if (CZrDatabase* database = GetDatabase())
                    database->SetLASTPOINT(point);
            }
        }
        if (code != OdRoadResult::kError && set->GetLength() > 0) {
            // Only the first entity of the set is described, so further ones have no part in the
            // containers or the transform.
            if (const CZrEntityData* data = set->GetEntityData(set->GetFirstObjectId()); data && !data->IsEmpty()) {
                // The last id of the path is left out, so a path of three ids gives two
                // containers, in path order.
                containers.assign(data->path.begin(), data->path.end() - 1);
                transform = data->transform;
            }
        }
    }
    end();
    return code;
}

// Works in two stages: it first decides from the number of points whether the user has to be
// asked, and then either enters the loop or selects directly from the points in the list.
int CZrUserIOImpl::SelectByMode(int mode, CZrSelectionSetImpl* set, const SelectionOptions& options)
{
    const hrt_resbufW* filter = options.filter;
    std::vector<OdGePoint3d> own;
    std::vector<OdGePoint3d>& list = options.points ? *options.points : own;
    bool interactive = mode == 1;
    OdGePoint3d first;
    bool hasFirst = false;
    if (!interactive) {
        switch (mode) {
        case 3:
        case 9:
        case 12:
            // A single point is the first corner of a window. It is taken out of the list because
            // PolygonSelectionLoop adds its first point itself, and it would otherwise appear
            // twice.
            if (list.size() == 1) {
                first = list.front();
                list.clear();
                hasFirst = true;
                interactive = true;
            } else {
                // From here on modes 3 and 9 hold at least two points, which makes the reads of
                // list[0] and list[1] below valid.
                interactive = list.empty();
            }
            break;
        case 5:
        case 6:
        case 10:
        case 14:
            // One given point is enough to skip the prompt in these modes. Mode 14 then insists on
            // exactly one and answers kError for more.
            interactive = list.empty();
            break;
        default:
            break;
        }
    }
    if (interactive) {
        SelectionOptions steps = options;
        // Points the local list out to the loop when the caller gave none, so both cases use the
        // same vector from here on.
        steps.points = &list;
        return SelectEntities(mode, set, steps, hasFirst ? &first : nullptr);
    }
    CZrView* view = GetActiveView();
    int code = OdRoadResult::kNormal;
    switch (mode) {
    case 2:
        // Without a main selection set nothing is copied and the code stays kNormal.
        // RequestSelection judges the result by the length of the set.
        if (CZrSelectionSetImpl* main = GetMainSelectionSet())
            set->SetIdArray_obsolete(main->GetIdArray(), false, true);
        break;
    case 3:
        set->SelectByCrossingWindow(list[0], list[1], view, filter);
        break;
    // Accepted but selects nothing, so RequestSelection answers kError if the set is still empty.
    case 4:
        break;
    case 5:
        set->SelectByCrossingPolygon(list, view, filter);
        break;
    case 6:
        set->SelectByFence(list, view, filter);
        break;
    case 7:
        set->SelectLast(m_document);
        break;
    case 8:
        set->SelectPrevious(m_document, filter);
        break;
    case 9:
        set->SelectByWindow(list[0], list[1], view, filter);
        break;
    case 10:
        set->SelectByPolygon(list, view, filter);
        break;
    case 11:
        set->SelectAll(filter);
        break;
    case 12:
        // Zero or one point went to the loop above, so the error is for three points or more.
        if (list.size() == 2)
            set->SelectByBox(list[0], list[1], view, filter);
        else
            code = OdRoadResult::kError;
        break;
    case 14:
        if (list.size() == 1)
            set->SelectByPoint(list[0], GetPickAperture(), view, filter, true);
        else
            code = OdRoadResult::kError;
        break;
    default:
        // An unknown mode ends as a cancel, which makes RequestSelection skip its result loop and
        // leave the id array alone.
        code = OdRoadResult::kCancel;
        break;
    }
    return code;
}

// Takes a list given as the answer to a pick, puts its entities into the set and leaves flags in
// the record for the request. It returns false when the answer is not one it can take.
bool CZrUserIOImpl::SelectionPickCallback(const OdResBufPtr& answer, int& code, CZrUserIOImpl* engine)
{
    CZrUserIOContext* context = engine ? engine->GetCurrentContext() : nullptr;
    // The data must be the record of the current context. A callback still set up for another
    // request's record is turned down here.
    if (!context || context->m_pickCallbackData != &context->m_selectionRecord)
        return false;
    CZrUserIOContext::SelectionRecord& record = context->m_selectionRecord;
    // Only the latest answer counts, so flags from an earlier one are dropped before the list is
    // walked.
    record.selectionArrived = false;
    record.pointArrived = false;
    CZrSelectionSetImplPrivate* set = ss_impl(record.selectionSet);
    for (OdResBuf* element = answer.get(); element; element = element->next()) {
        switch (element->restype()) {
        case OdResBuf::kRtListBeg:
        case OdResBuf::kRtListEnd:
            break;
        case OdResBuf::kRtPoint3d: {
            const OdGePoint3d p = element->getPoint3d();
            // If the list holds several points, the last one stays.
            record.pointArrived = true;
            record.point[0] = p.x;
            record.point[1] = p.y;
            record.point[2] = p.z;
            break;
        }
        case OdResBuf::kRtPickSet: {
            record.selectionArrived = true;
            OdRxObjectPtr picked = element->getPickSet();
            if (set)
                if (const auto* other = dynamic_cast<const CZrSelectionSetImpl*>(picked.get()))
                    set->SetIdArrayImpl(other, true, false, true);
            break;
        }
        case OdResBuf::kRtEntName: {
            record.selectionArrived = true;
            if (set) {
                OdArray<OdDbObjectId> one;
                // The name is turned into an id within the database of the set being filled.
                one.push_back(element->getObjectId(set->GetDatabase()));
                set->SetIdArrayImpl_obsolete(one, true, false, true);
            }
            break;
        }
        default:
            code = OdRoadResult::kError;
            return false;
        }
    }
    // The error code is deliberate, even though the answer was taken: it ends the read that is
    // waiting, and the request turns it into kNormal when it sees the record's flags.
    code = OdRoadResult::kError;
    return true;
}

// ---- the interactive loop

int CZrUserIOImpl::SelectEntities(int mode, CZrSelectionSetImpl* set, const SelectionOptions& options,
                                  const OdGePoint3d* firstPoint)
{
    const hrt_resbufW* filter = options.filter;
    // Cleared because kKeywordOrEmpty stands both for a plain Enter and for a keyword of the
    // caller, and this text is what tells them apart.
    m_lastInput = CZrString();
    // The selection the user made before the command.
    CZrSelectionSetImpl* main = GetMainSelectionSet();
    // With PICKFIRST at 1, an earlier selection answers the request without a prompt. It moves
    // into the set and the main set is emptied. Returning kKeywordOrEmpty with an empty
    // m_lastInput makes it look like a finished selection. `main != set` keeps a request on the
    // main set from clearing its own result.
    if (options.impliedAllowed && SelectionVariable(u"PICKFIRST", 1) == 1) {
        if (main && main != set && main->GetLength() > 0) {
            set->SetIdArray(main, true, true);
            main->Clear();
            if (set->IsHighlightEnabled())
                set->Highlight();
            PrintSelectionResults(set);
            return OdRoadResult::kKeywordOrEmpty;
        }
    } else if (main) {
        main->Clear();
    }
    // The corner and pick reads turn snapping off; the request after this one
    // finds it as this one did.
    SnapSwitchesScope snaps(*this, false);
    CZrShiftTracker shift;
    AddTracker(&shift, true);
    // Declared after the tracker, so it is taken off the engine before it is destroyed, on
    // whichever exit.
    OnExit removeShift([&] { RemoveTracker(&shift); });

    const CZrKeywordArray selectionKeywords = SelectionKeywordsFor(options.keywordBits);
    // Knows the loop's own keywords only, while `combined` also holds the caller's. Both sets are
    // accepted at the prompt, but KeywordStep looks in this one and returns the rest to the
    // caller.
    CZrKeywordsResolver selection;
    selection.SetKeywords(selectionKeywords);
    CZrKeywordArray combined = selectionKeywords;
    {
        // Copied before the loop starts, because the InitGet of each pass replaces the keywords
        // these references show.
        const std::vector<CZrString>& globals = m_resolver.GetKeywords();
        const std::vector<CZrString>& locals = m_resolver.GetKeywordsLocal();
        for (std::size_t i = 0; i < globals.size(); ++i) {
            // If both sides offer the same global name, it is listed once, and the loop's meaning
            // wins.
            const bool known = std::any_of(combined.begin(), combined.end(),
                                           [&](const auto& keyword) { return keyword.first == globals[i]; });
            if (!known)
                combined.push_back(globals[i], i < locals.size() ? locals[i] : globals[i]);
        }
    }
    CZrUserIOContext* context = GetCurrentContext();
    // Kept so that each read below starts with the request's own callback, whatever the corner or
    // group name reads in between have set.
    const CZrUserIOContext::PickCallback callback = context ? context->m_pickCallback : nullptr;
    void* callbackData = context ? context->m_pickCallbackData : nullptr;
    const int initial = mode & 0xFF;
    int current = initial;
    bool isSingle = options.single != 0;
    bool multiple = false;
    // The ids held before each step, newest last. The Undo keyword puts the last one back.
    std::vector<OdArray<OdDbObjectId>> undo;
    std::vector<OdGePoint3d> own;
    std::vector<OdGePoint3d>& list = options.points ? *options.points : own;
    std::vector<CZrTracker*> ownTrackers;
    std::vector<CZrTracker*>& extras = options.additional ? *options.additional : ownTrackers;
    bool firstPass = true;

    for (;;) {
        CZrString prompt;
        // Remove mode is kept on the set, so it lasts from one pass to the next until Add ends it.
        // Shift toggles only while adding.
        if (set->IsRemoveMode()) {
            prompt = options.removePrompt;
            set->SetToggleMode(false);
        } else {
            prompt = options.entitiesPrompt;
            set->SetToggleMode(shift.IsShiftHeld());
        }
        CZrKeywordsResolver promptKeywords;
        // Keywords written in the prompt itself take precedence over the resolver's when the
        // refusal message lists the choices.
        const CZrKeywordArray listed = CZrKeywordsResolver::GetKeywordsFromPrompt(prompt);
        if (!listed.empty())
            promptKeywords.SetKeywords(listed);
        // InitGet starts afresh on each pass, so the caller's option for arbitrary text has to be
        // handed over again, as 0x80 on top of 0x08.
        const bool arbitrary = context && (context->m_options & kArbitraryText);
        InitGet(arbitrary ? 0x88 : 0x08, combined);

        std::unique_ptr<CZrTracker> cursor;
        CZrString shown = prompt;
        const char* messageText = nullptr;
        const bool singlePick = context && context->m_singlePick;
        // A single-pick request keeps the pick box and its own prompt in every mode but 6, even
        // after a keyword such as Window.
        if (singlePick && current != 6) {
            cursor = std::make_unique<CZrPickboxCursor>();
            messageText = "Specify a point or %1.";
        } else if (current == 1 || current == 14) {
            cursor = std::make_unique<CZrPickboxCursor>();
            messageText = "Specify a point or %1";
        } else if (current == 3 || current == 9 || current == 12) {
            cursor = std::make_unique<CZrBigCrossCursor>();
            shown = BoldPrompt("Specify first corner");
        } else if (current == 5 || current == 10) {
            cursor = std::make_unique<CZrBigCrossCursor>();
            shown = BoldPrompt("First polygon point");
            if (context)
                context->m_polygonEntry = true;
        } else if (current == 6) {
            cursor = std::make_unique<CZrBigCrossCursor>();
            shown = BoldPrompt("Specify crossline start point");
            if (context)
                context->m_polygonEntry = true;
        }
        CZrString message;
        // The corner and polygon prompts set no message text, so their refusal stays empty.
        // KeywordStep prints the same message when an ambiguous keyword is not settled.
        if (messageText) {
            const CZrString options =
                (listed.empty() ? m_resolver : promptKeywords).GetKeywordsPrompt(m_keywordPromptText);
            message =
                CZrString(u"\n") + CZrUtils::quoteString(TrUserIO("Invalid selection"), true) + CZrString(u" ") +
                (options.isEmpty()
                     ? TrUserIO("Specify a point")
                     : CZrString(TrUserIO(messageText).toQString().replace(QLatin1String("%1"), options.toQString())));
        }
        if (current != 5 && current != 6 && current != 10)
            snaps.Set(false, std::nullopt);

        OdGePoint3d point;
        int code = OdRoadResult::kNormal;
        {
            // Declared after the cursor and confined to this block, so the cursor leaves the list
            // before it is destroyed, and before PolygonSelectionLoop shows its own trackers
            // through the same list.
            ExtraTracker shownCursor(extras, cursor.get());
            if (context) {
                context->m_pickCallback = callback;
                context->m_pickCallbackData = callbackData;
            }
            // A corner given in advance stands in for the first read only. The code stays kNormal,
            // as if the user had just picked it.
            if (firstPass && firstPoint)
                point = *firstPoint;
            else
                code = ReadInput(shown, &point, {.refusal = message, .additional = &extras});
        }
        firstPass = false;

        if (code == OdRoadResult::kNormal) {
            if (current == 14 || (singlePick && current != 6)) {
                list.push_back(point);
                set->SelectByPoint(list.front(), GetPickAperture(), GetActiveView(), filter, true);
                if (set->GetFound() > 0 && set->GetTotal() == 0)
                    PrintSelectionResults(set);
                // Mode 14 ends on a hit or a miss and leaves the verdict to the request. In the
                // other modes an empty total lets the same point go on as the start of an area.
                if (current == 14 || set->GetTotal() > 0)
                    return OdRoadResult::kNormal;
            }
            // Taken before the set changes, so one Undo takes back the whole figure.
            undo.push_back(set->GetIdArray());
            // The result is not used: a cancel while a figure is being drawn ends that figure, not
            // the selection.
            PolygonSelectionLoop(point, set, current, {.filter = filter, .points = &list, .additional = &extras});
            // A mode chosen by keyword holds for one figure, and then the starting mode returns.
            current = initial;
            PrintSelectionResults(set);
            if (isSingle) {
                // Emptied so that the request takes the code below as a plain Enter and not as a
                // keyword.
                m_lastInput = CZrString();
                return set->GetFound() > 0 ? OdRoadResult::kKeywordOrEmpty : OdRoadResult::kNone;
            }
            continue;
        }
        if (code == OdRoadResult::kCancel) {
            // A cancel at the main prompt empties the whole set, including what it held when the
            // loop began.
            set->Clear();
            return OdRoadResult::kCancel;
        }
        if (code == OdRoadResult::kError)
            return OdRoadResult::kError;
        if (code != OdRoadResult::kKeywordOrEmpty)
            continue;
        const int step = KeywordStep(selection, message, set, filter, current, isSingle, multiple, undo);
        if (step != 0)
            return step;
    }
}

// One keyword answer of the loop: 0 to go on, otherwise the loop's result.
int CZrUserIOImpl::KeywordStep(const CZrKeywordsResolver& selection, const CZrString& message, CZrSelectionSetImpl* set,
                               const hrt_resbufW* filter, int& current, bool& single, bool& multiple,
                               std::vector<OdArray<OdDbObjectId>>& undo)
{
    const CZrString typed = m_lastInput;
    // A plain Enter finishes the selection.
    if (typed.isEmpty())
        return OdRoadResult::kKeywordOrEmpty;
    // The loop's own keywords only; anything else is the caller's.
    CZrString keyword;
    std::vector<std::int32_t> candidates;
    selection.FindKeyword(typed, keyword, candidates);
    // m_lastInput still holds the text, so the caller can read its own keyword from there.
    if (candidates.empty())
        return OdRoadResult::kKeywordOrEmpty;
    if (candidates.size() > 1) {
        // Several keywords fit what was typed, so the user is asked which one is meant. A cancel
        // there ends the whole selection, and any other failure shows the refusal and goes back to
        // the prompt.
        const int clarified = ClarifyKeyword(this, selection, candidates, keyword);
        if (clarified == OdRoadResult::kCancel) {
            set->Clear();
            return OdRoadResult::kCancel;
        }
        if (clarified != OdRoadResult::kNormal) {
            if (!IsOutputSuppressed())
                Print(message, false);
            return 0;
        }
    }
    const CZrString g = Upper(keyword);
    const auto is = [&](const char16_t* name) { return g == CZrString(name); };
    // The area keywords only change the mode. The next pass picks the cursor and prompt for it and
    // reads the first point.
    if (is(u"_WINDOW")) {
        current = 9;
    } else if (is(u"_CROSSING")) {
        current = 3;
    } else if (is(u"_WPOLYGON")) {
        current = 10;
    } else if (is(u"_CPOLYGON")) {
        current = 5;
    } else if (is(u"_ADD")) {
        set->SetRemoveMode(false);
    } else if (is(u"_REMOVE")) {
        set->SetRemoveMode(true);
    } else if (is(u"_LAST")) {
        undo.push_back(set->GetIdArray());
        set->SelectLast(m_document);
        PrintSelectionResults(set);
        // In single mode a keyword that selects directly also ends the loop.
        if (single)
            return OdRoadResult::kNormal;
    } else if (is(u"_BOX")) {
        current = 12;
    } else if (is(u"_ALL")) {
        undo.push_back(set->GetIdArray());
        const int flags = set->GetRemoveFlags();
        {
            // Bit 0x04 is added for this one call, and the scope takes it back even if SelectAll
            // throws.
            OnExit restore([&] { set->SetRemoveFlags(flags); });
            set->SetRemoveFlags(flags | 0x04);
            set->SelectAll(filter);
        }
        PrintSelectionResults(set);
        if (single)
            return OdRoadResult::kNormal;
    } else if (is(u"_GROUP")) {
        // Asks again after "?" and after an unknown name. An empty name, a cancel or a missing
        // group dictionary ends only this keyword, and the selection goes on.
        for (;;) {
            InitGet(0x08);
            CZrString name;
            const int code = GetString(1, BoldPrompt("Specify EGroup name"), CZrString(), name, nullptr, nullptr);
            if (code == OdRoadResult::kCancel) {
                PrintSelectionResults(set);
                break;
            }
            // Trimmed first, so a name of blanks counts as empty and " * " still means all groups.
            name = CZrString(name.toQString().trimmed());
            if (name.isEmpty())
                break;
            CZrDatabase* database = GetDatabase();
            OdDbDictionaryPtr groups;
            if (database)
                groups = OdDbDictionary::cast(database->getGroupDictionaryId(true).openObject().get());
            if (groups.isNull())
                break;
            if (name == CZrString(u"?")) {
                for (OdDbDictionaryIteratorPtr it = groups->newIterator(true); !it->done(); it->next())
                    Print(CZrString(u"\n") + CZrString(it->name().text()), false);
                continue;
            }
            if (name == CZrString(u"*")) {
                // One snapshot covers all the groups, so a single Undo takes them back together.
                undo.push_back(set->GetIdArray());
                for (OdDbDictionaryIteratorPtr it = groups->newIterator(true); !it->done(); it->next())
                    set->SelectGroup(it->objectId(), filter);
                PrintSelectionResults(set);
                break;
            }
            const OdDbObjectId group = groups->getAt(OdString(name.str()));
            // An erased group is treated as an unknown name.
            if (!group.isNull() && !group.isErased()) {
                undo.push_back(set->GetIdArray());
                set->SelectGroup(group, filter);
                PrintSelectionResults(set);
                break;
            }
            Print(TrUserIO("\nInvalid EGroup name."), false);
        }
    } else if (is(u"_MULTIPLE")) {
        multiple = true;
    } else if (is(u"_PREVIOUS")) {
        undo.push_back(set->GetIdArray());
        if (set->SelectPrevious(m_document, filter))
            PrintSelectionResults(set);
        else
            Print(TrUserIO("\nNo previous selection set."), false);
        if (single)
            return OdRoadResult::kNormal;
    } else if (is(u"_FENCE") || is(u"_CROSSLINE")) {
        current = 6;
    } else if (is(u"_UNDO")) {
        if (!undo.empty()) {
            // Puts the whole earlier id array back and does not work out a difference, so it
            // reverses adding and removing alike.
            set->SetIdArray_obsolete(undo.back(), false, true);
            undo.pop_back();
        } else {
            Print(TrUserIO("\nAll selections have been undone."), false);
        }
    } else if (is(u"_AUTO")) {
        current = 1;
    } else if (is(u"_SINGLE")) {
        single = true;
    } else {
        return OdRoadResult::kError;
    }
    // Applied after each keyword that lets the loop go on. Nothing in the loop resets `multiple`,
    // so after Multiple the redraw stays disabled for the following passes.
    set->SetDisableRedraw(multiple);
    return 0;
}

int CZrUserIOImpl::PolygonSelectionLoop(const OdGePoint3d& first, CZrSelectionSetImpl* set, int mode,
                                        const SelectionOptions& options)
{
    // Completes a figure whose first point is already known: modes 1 and 12 read one more corner
    // if needed, 3 and 9 read the opposite corner, and the rest collect points until Enter. Only
    // modes 1 and 12 return the code of the read.
    const hrt_resbufW* filter = options.filter;
    std::vector<OdGePoint3d> ownPoints;
    std::vector<OdGePoint3d>& list = options.points ? *options.points : ownPoints;
    std::vector<CZrTracker*> ownTrackers;
    std::vector<CZrTracker*>& extras = options.additional ? *options.additional : ownTrackers;
    list.push_back(first);
    // Copies, not references, because the InitGet calls below replace the resolver's lists and
    // these are what is put back at the end.
    const std::vector<CZrString> savedGlobal = m_resolver.GetKeywords();
    const std::vector<CZrString> savedLocal = m_resolver.GetKeywordsLocal();
    const auto restoreKeywords = [&] { InitGet(0, savedGlobal, savedLocal); };
    InitGet(0x08);
    // The corner reads turn snapping off; the implied window at the command
    // prompt runs outside any request, so this call gives it back itself.
    SnapSwitchesScope snaps(*this, false);
    CZrView* view = GetActiveView();
    // Entsel sets PICKDRAG to 0 for its request, so this is false there as long as that setting
    // succeeds.
    const bool releasePicks = SelectionVariable(u"PICKDRAG", 0) == 1;
    // When this is false, a new pick replaces the selection. Remove mode and Shift both work on
    // the existing set, so it has to be kept for them.
    const bool addCondition =
        SelectionVariable(u"PICKADD", 1) == 1 || set->IsRemoveMode() || GetHitTestInfoImpl().IsShift();

    if (mode == 1 || mode == 12) {
        // The pick is tried on a set of its own, so the caller's set is untouched until it is
        // known whether the point hit something or starts a box.
        std::unique_ptr<CZrSelectionSetImplPrivate> temporary(CreateSelectionSetImpl(m_document, 0));
        // Copied so that the trial pick looks for nested entities exactly when the real set would.
        temporary->SetNestedEntSelect(set->IsNestedEntSelect());
        OnExit dropTemporary([&] { temporary->Clear(); });
        int code = OdRoadResult::kNormal;
        // Mode 12 skips the trial and goes straight to the second corner, even with an entity
        // under the first.
        if (mode == 1 && temporary->SelectByPoint(first, GetPickAperture(), view, filter,
                                                  SelectionVariable(u"FCMULTISEL", 0) == 0)) {
            if (addCondition)
                set->SetIdArray(temporary.get(), true, false);
            else
                set->SetIdArray_obsolete(temporary->GetIdArray(), true, true);
        } else {
            CZrFrameTracker frame(first);
            snaps.Set(false, std::nullopt);
            OdGePoint3d corner;
            code = ReadInput(mode == 1 ? CZrString() : BoldPrompt("Specify opposite corner"), &corner,
                             {.tracker = &frame, .additional = &extras, .releasePicks = releasePicks});
            // With replacing on, a click in empty space empties the set, whatever the corner read
            // returned.
            if (!addCondition)
                set->Clear();
            if (code == OdRoadResult::kNormal) {
                list.push_back(corner);
                // A second corner on the first, within tolerance, spans no box and is taken as a
                // pick at that point.
                if (!corner.isEqualTo(first, OdGeContext::gTol))
                    set->SelectByBox(first, corner, view, filter);
                else
                    set->SelectByPoint(first, GetPickAperture(), view, filter, false);
            }
        }
        if (code != OdRoadResult::kCancel)
            restoreKeywords();
        return code;
    }

    if (mode == 9 || mode == 3) {
        // The second argument is 1 for a window and 2 for a crossing window, the same values as
        // colourMode below.
        CZrFrameTracker frame(0, mode == 9 ? 1 : 2, {first});
        snaps.Set(false, std::nullopt);
        InitGet(0x08);
        OdGePoint3d corner;
        const int code = ReadInput(BoldPrompt("Specify opposite corner"), &corner,
                                   {.tracker = &frame,
                                    .refusal = TrUserIO("\nInvalid response."),
                                    .additional = &extras,
                                    .releasePicks = releasePicks});
        if (code == OdRoadResult::kNormal) {
            list.push_back(corner);
            if (corner.isEqualTo(first, OdGeContext::gTol))
                set->SelectByPoint(first, GetPickAperture(), view, filter, false);
            else if (mode == 3)
                set->SelectByCrossingWindow(first, corner, view, filter);
            else
                set->SelectByWindow(first, corner, view, filter);
        }
        restoreKeywords();
        // Also returned when the corner was refused or cancelled. In that case the set is simply
        // left as it was.
        return OdRoadResult::kNormal;
    }

    // Window polygon, crossing polygon and fence.
    const bool fence = mode == 6;
    const int frameMode = fence ? 2 : 1;
    const int colourMode = fence ? -1 : (mode == 10 ? 1 : 2);
    // Kept apart from `list`, which may belong to the caller and hold earlier points. The
    // selection below uses only this figure.
    std::vector<OdGePoint3d> figure = {first};
    int last = OdRoadResult::kNormal;
    for (bool going = true; going;) {
        OdGePoint3d point;
        CZrBigCrossCursor cross;
        ExtraTracker shownCross(extras, &cross);
        // Undo can take back even the start point. The figure is then empty, and the other branch
        // asks for a new one.
        if (!figure.empty()) {
            CZrFrameTracker frame(frameMode, colourMode, figure);
            CZrKeywordArray undoKeyword;
            undoKeyword.push_back(
                CZrString(u"_Undo"),
                TrUserIO("Undo", "[CROSSING] Command Option: Upper- and Lowercase letters are relevant."));
            InitGet(0x08, undoKeyword);
            // Must come before BuildPrompt, which puts this text into the prompt. It is cleared
            // after the read so that later prompts do not show it.
            SetKeywordPromptText(TrUserIO("Enter to exit"));
            const CZrString prompt =
                BuildPrompt(TrUserIO(fence ? "Specify next crossline point" : "Specify next point"));
            last = ReadInput(prompt, &point,
                             {.tracker = &frame,
                              .refusal = TrUserIO("\nInvalid response."),
                              .additional = &extras,
                              .releasePicks = releasePicks});
            SetKeywordPromptText(CZrString());
            if (last == OdRoadResult::kKeywordOrEmpty) {
                // Undo drops the newest point from both lists: after A, B and C, it leaves A and
                // B. The figure cannot be empty in this branch, but the caller's list is tested
                // first.
                if (Upper(m_lastInput) == CZrString(u"_UNDO")) {
                    if (!list.empty())
                        list.pop_back();
                    figure.pop_back();
                } else {
                    // Enter closes the figure, and the points gathered so far are used for the
                    // selection.
                    going = false;
                }
            } else if (last == OdRoadResult::kCancel) {
                going = false;
            } else if (last == OdRoadResult::kNormal) {
                list.push_back(point);
                figure.push_back(point);
            }
        } else {
            InitGet(0x08);
            const CZrString prompt =
                BuildPrompt(TrUserIO(fence ? "Specify crossline start point" : "Specify polygon start point"));
            last = ReadInput(prompt, &point, {.additional = &extras, .releasePicks = releasePicks});
            if (last == OdRoadResult::kKeywordOrEmpty || last == OdRoadResult::kCancel) {
                going = false;
            } else if (last == OdRoadResult::kNormal) {
                list.push_back(point);
                figure.push_back(point);
            }
        }
    }
    // A cancelled figure selects nothing. Otherwise mode 5 selects by crossing polygon, 10 by
    // window polygon, and what remains is the fence.
    if (last != OdRoadResult::kCancel) {
        if (mode == 5)
            set->SelectByCrossingPolygon(figure, view, filter);
        else if (mode == 10)
            set->SelectByPolygon(figure, view, filter);
        else
            set->SelectByFence(figure, view, filter);
    }
    restoreKeywords();
    return OdRoadResult::kNormal;
}

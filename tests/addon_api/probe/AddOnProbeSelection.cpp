// The probe's selection functions in both widths. Each answers a flat list
// headed by the result code; set and entity names travel as the key of their
// second word. Lists a call hands over stay alive until the next call, since
// freeing a list clears ERRNO, which the script may still read.
#include "AddOnProbeSelection.h"
#include "ProbeItems.h"

#include <string.h>

#include <string>

namespace {

enum SelectionFunction : int32_t
{
    kSelect = 3200,
    kMemberRecord,
};

const ProbeFunction kSelectionFunctions[] = {
    {u"probe-select", kSelect},
    {u"probe-ssinfo", kMemberRecord},
};

hrt_resbufW* g_keptWide = nullptr;
hrt_resbufW* g_keptAnswer = nullptr;
hrt_resbufA* g_keptNarrow[2] = {nullptr, nullptr};

void ForgetKeptLists(CZrAPI* api)
{
    api->FreeListW(g_keptWide);
    g_keptWide = nullptr;
    api->FreeListW(g_keptAnswer);
    g_keptAnswer = nullptr;
    for (hrt_resbufA*& kept : g_keptNarrow) {
        api->FreeListA(kept);
        kept = nullptr;
    }
}

// UTF-8 of a wide text of the plain range the tests use.
std::string Narrow(const char16_t* text)
{
    std::string narrow;
    for (; text != nullptr && *text != 0; ++text)
        narrow.push_back(static_cast<char>(*text < 0x80 ? *text : '?'));
    return narrow;
}

// A LISP point list (list begin, three numbers, list end) at `item`: true
// with `item` moved past it, false with `item` left alone.
bool ReadPoint(const hrt_resbufW*& item, double point[3])
{
    if (item == nullptr || item->restype != HRTRT_LB)
        return false;
    const hrt_resbufW* at = item->rbnext;
    for (int i = 0; i < 3; ++i, at = Next(at)) {
        if (at == nullptr || (at->restype != HRTRT_REAL && at->restype != HRTRT_SHORT && at->restype != HRTRT_LONG))
            return false;
        point[i] = RealOf(at);
    }
    if (at == nullptr || at->restype != HRTRT_LE)
        return false;
    item = at->rbnext;
    return true;
}

// "code value ...": a filter item for each pair (texts and numbers only).
hrt_resbufW* FilterFrom(CZrAPI* api, const hrt_resbufW* item)
{
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    while (item != nullptr && item->rbnext != nullptr &&
           (item->restype == HRTRT_SHORT || item->restype == HRTRT_LONG)) {
        hrt_resbufW* made = AppendItem(api, head, last, static_cast<int16_t>(IntegerOf(item)));
        const hrt_resbufW* value = item->rbnext;
        const int32_t valueType = api->GroupCodeType(IntegerOf(item));
        if (value->restype == HRTRT_STR) {
            made->resval.rstring = CopyText(api, value->resval.rstring);
        } else if (valueType == HRTRT_REAL) {
            made->resval.rreal = RealOf(value);
        } else if (valueType == HRTRT_LONG) {
            made->resval.rlong = IntegerOf(value);
        } else {
            made->resval.rint = static_cast<int16_t>(IntegerOf(value));
        }
        item = value->rbnext;
    }
    return head;
}

// The answer list stays until the next call, as the other lists do.
class Answer
{
public:
    explicit Answer(CZrAPI* api) : m_api(api) {}
    ~Answer()
    {
        // Freeing, even nothing, clears ERRNO: an empty answer frees nothing.
        if (m_head == nullptr)
            return;
        m_api->FreeListW(g_keptAnswer);
        g_keptAnswer = m_head;
    }
    void Number(int32_t value) { AppendItem(m_api, m_head, m_last, HRTRT_LONG)->resval.rlong = value; }
    void Text(const char* text)
    {
        const std::string given = text ? text : "";
        hrt_resbufW* item = AppendItem(m_api, m_head, m_last, HRTRT_STR);
        item->resval.rstring = m_api->AllocStringW(static_cast<int32_t>(given.size()));
        for (size_t i = 0; i <= given.size(); ++i)
            item->resval.rstring[i] = i < given.size() ? static_cast<unsigned char>(given[i]) : 0;
    }
    int32_t Give() { return m_api->ReturnListW(m_head); }

private:
    CZrAPI* m_api;
    hrt_resbufW* m_head = nullptr;
    hrt_resbufW* m_last = nullptr;
};

// (probe-select width "mode" ["select" "remove"] [point ...] code value ...):
// width 8 asks through the narrow request (179), 16 through the wide one
// (180). With ":$" in the mode the two texts are the prompts; otherwise
// point-list modes take every point as a list, the others the first two as
// corners. Answers (result set-key), the key 0 when no set was named.
int32_t ServeSelect(CZrAPI* api, hrt_resbufW*& arguments)
{
    const bool narrow = IntegerOf(arguments) == 8;
    const hrt_resbufW* item = Next(arguments);
    const std::u16string mode = item != nullptr && item->restype == HRTRT_STR ? item->resval.rstring : u"";
    item = Next(item);
    std::string prompts[2];
    const bool ownPrompts = mode.find(u":$") != std::u16string::npos;
    for (int i = 0; ownPrompts && i < 2 && item != nullptr && item->restype == HRTRT_STR; ++i, item = Next(item))
        prompts[i] = Narrow(item->resval.rstring);
    double points[8][3];
    int count = 0;
    while (count < 8 && ReadPoint(item, points[count]))
        ++count;
    hrt_resbufW* filter = FilterFrom(api, item);
    const bool pointList = mode.find(u"P") != std::u16string::npos || mode.find(u"F") != std::u16string::npos;
    hrt_resbufW* pointItems = nullptr;
    hrt_resbufW* lastPoint = nullptr;
    for (int i = 0; pointList && i < count; ++i)
        memcpy(AppendItem(api, pointItems, lastPoint, HRTRT_3DPOINT)->resval.rpoint, points[i], sizeof(points[i]));
    api->FreeListW(arguments);
    arguments = nullptr;
    ForgetKeptLists(api);

    const char* promptTexts[2] = {prompts[0].c_str(), prompts[1].c_str()};
    hrt_name set = {0, 0};
    int32_t result = 0;
    if (narrow) {
        hrt_resbufA* narrowFilter = filter ? api->ConvertToA(filter) : nullptr;
        hrt_resbufA* narrowPoints = pointItems ? api->ConvertToA(pointItems) : nullptr;
        api->FreeListW(filter);
        api->FreeListW(pointItems);
        g_keptNarrow[0] = narrowFilter;
        g_keptNarrow[1] = narrowPoints;
        const double* pt1 = ownPrompts  ? reinterpret_cast<const double*>(promptTexts)
                            : pointList ? reinterpret_cast<const double*>(narrowPoints)
                            : count > 0 ? points[0]
                                        : nullptr;
        const double* pt2 = !ownPrompts && !pointList && count > 1 ? points[1] : nullptr;
        result = api->GetSelectionA(Narrow(mode.c_str()).c_str(), pt1, pt2, narrowFilter, set);
    } else {
        api->FreeListW(pointItems);
        pointItems = nullptr;
        g_keptWide = filter;
        const double* pt1 = ownPrompts ? reinterpret_cast<const double*>(promptTexts) : count > 0 ? points[0] : nullptr;
        const double* pt2 = !ownPrompts && count > 1 ? points[1] : nullptr;
        result = api->GetSelectionW(mode.c_str(), pt1, pt2, filter, set);
    }
    Answer answer(api);
    answer.Number(result);
    answer.Number(set[1]);
    return answer.Give();
}

// (probe-ssinfo width set-key index): the member's selection record through
// 185 (width 8) or 186 (width 16), as (HRT_NORM type value ...) with names as
// keys and narrow texts as they came; nil when refused.
int32_t ServeMemberRecord(CZrAPI* api, hrt_resbufW*& arguments)
{
    const bool narrow = IntegerOf(arguments) == 8;
    const hrt_name set = {0, IntegerOf(Next(arguments))};
    const int32_t index = IntegerOf(Next(Next(arguments)));
    api->FreeListW(arguments);
    arguments = nullptr;
    ForgetKeptLists(api);
    Answer answer(api);
    if (narrow) {
        hrt_resbufA* record = nullptr;
        const int32_t result = api->SelectionSetInfoA(&record, set, index, 0);
        g_keptNarrow[0] = record;
        if (result != HRT_NORM)
            return HRT_NORM; // nil, and ERRNO as the call left it
        answer.Number(result);
        for (const hrt_resbufA* item = record; item != nullptr; item = item->rbnext) {
            answer.Number(item->restype);
            if (item->restype == HRTRT_ENAME)
                answer.Number(item->resval.rlname[1]);
            else if (item->restype == HRTRT_SHORT)
                answer.Number(item->resval.rint);
            else if (item->restype == HRTRT_LONG)
                answer.Number(item->resval.rlong);
            else if (item->restype == HRTRT_STR)
                answer.Text(item->resval.rstring);
        }
    } else {
        hrt_resbufW* record = nullptr;
        const int32_t result = api->SelectionSetInfoW(&record, set, index, 0);
        g_keptWide = record;
        if (result != HRT_NORM)
            return HRT_NORM;
        answer.Number(result);
        for (const hrt_resbufW* item = record; item != nullptr; item = item->rbnext) {
            answer.Number(item->restype);
            answer.Number(item->restype == HRTRT_ENAME   ? item->resval.rlname[1]
                          : item->restype == HRTRT_SHORT ? item->resval.rint
                                                         : item->resval.rlong);
        }
    }
    return answer.Give();
}

} // namespace

const ProbeFunction* SelectionProbeFunctions(int* count)
{
    return FunctionTable(kSelectionFunctions, count);
}

bool ServeSelectionProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    switch (code) {
    case kSelect:
        answer = ServeSelect(api, arguments);
        return true;
    case kMemberRecord:
        answer = ServeMemberRecord(api, arguments);
        return true;
    default:
        return false;
    }
}

void ReleaseSelectionProbeLists(CZrAPI* api)
{
    ForgetKeptLists(api);
}

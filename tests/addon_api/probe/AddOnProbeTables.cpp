// The probe's functions for symbol tables and polyline fitting. Each passes
// its LISP arguments to one position. Operations that answer a code leave
// nothing else behind them, so that ERRNO still holds their reason when the
// script reads it: the code waits for (probe-table-result). Entity names
// travel as the key of their second word.
#include "AddOnProbeTables.h"
#include "ProbeItems.h"

#include <string.h>

namespace {

enum TableFunction : int32_t
{
    kTable = 1100,
    kTableResult,
    kFit,
    kScreen,
};

const ProbeFunction kTableFunctions[] = {
    {u"probe-table", kTable},
    {u"probe-table-result", kTableResult},
    {u"probe-fit", kFit},
    {u"probe-screen", kScreen},
};

int32_t g_lastResult = 0;
// The list the last operation was given, freed at the next call: freeing
// clears ERRNO.
hrt_resbufW* g_keptList = nullptr;

// "code value code value ...": a list for the interface, a point code taking
// three reals, an entity name given as its key. Null when the arguments make
// no such list.
hrt_resbufW* CodeValueList(CZrAPI* api, const hrt_resbufW* item)
{
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    while (item != nullptr && (item->restype == HRTRT_SHORT || item->restype == HRTRT_LONG)) {
        const int32_t code = IntegerOf(item);
        item = item->rbnext;
        if (item == nullptr)
            break;
        hrt_resbufW* made = api->NewResBufW(static_cast<int16_t>(code));
        const int32_t valueType = api->GroupCodeType(code);
        if (valueType == HRTRT_POINT || valueType == HRTRT_3DPOINT) {
            for (int i = 0; i < 3 && item != nullptr; ++i, item = item->rbnext)
                made->resval.rpoint[i] = RealOf(item);
        } else {
            if (item->restype == HRTRT_STR)
                made->resval.rstring = CopyText(api, item->resval.rstring);
            else if (valueType == HRTRT_REAL || valueType == HRTRT_ANGLE)
                made->resval.rreal = RealOf(item);
            else if (valueType == HRTRT_LONG)
                made->resval.rlong = IntegerOf(item);
            else if (valueType == HRTRT_ENAME)
                made->resval.rlname[1] = IntegerOf(item);
            else
                made->resval.rint = static_cast<int16_t>(IntegerOf(item));
            item = item->rbnext;
        }
        (last == nullptr ? head : last->rbnext) = made;
        last = made;
    }
    return head;
}

// A description list as a flat LISP list: each group code followed by its
// value (points as lists, names as keys); nil for none.
int32_t GiveFlatList(CZrAPI* api, hrt_resbufW* list)
{
    if (list == nullptr)
        return api->ReturnNil();
    hrt_resbufW* flat = nullptr;
    hrt_resbufW* last = nullptr;
    const auto add = [&](int16_t type) { return AppendItem(api, flat, last, type); };
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        add(HRTRT_LONG)->resval.rlong = item->restype;
        const int32_t valueType = api->GroupCodeType(item->restype);
        if (valueType == HRTRT_STR)
            add(HRTRT_STR)->resval.rstring = CopyText(api, item->resval.rstring ? item->resval.rstring : u"");
        else if (valueType == HRTRT_3DPOINT || valueType == HRTRT_POINT)
            memcpy(add(HRTRT_3DPOINT)->resval.rpoint, item->resval.rpoint, sizeof(item->resval.rpoint));
        else if (valueType == HRTRT_REAL || valueType == HRTRT_ANGLE)
            add(HRTRT_REAL)->resval.rreal = item->resval.rreal;
        else if (valueType == HRTRT_SHORT)
            add(HRTRT_LONG)->resval.rlong = item->resval.rint;
        else if (valueType == HRTRT_LONG)
            add(HRTRT_LONG)->resval.rlong = item->resval.rlong;
        else if (valueType == HRTRT_ENAME)
            add(HRTRT_LONG)->resval.rlong = item->resval.rlname[1];
        else
            add(HRTRT_NIL);
    }
    api->FreeListW(list);
    const int32_t answer = api->ReturnListW(flat);
    api->FreeListW(flat);
    return answer;
}

// (probe-table position args ...): 218 word rewind and 220 word name flag
// answer the description as a flat list; the others keep their code for
// (probe-table-result): 118 name kind, 222 word name (the record's key when
// HRT_NORM), 224 and 226 code value ..., 228 word name, 230 word old new, 232
// word name, 236 word name, and 337 viewport-number code value ....
int32_t ServeTable(CZrAPI* api, hrt_resbufW*& arguments)
{
    const int32_t position = IntegerOf(arguments);
    const hrt_resbufW* second = Next(arguments);
    const hrt_resbufW* third = Next(second);
    const hrt_resbufW* fourth = Next(third);
    if (position == 218)
        return GiveFlatList(api, api->TableNextW(TextOf(second), IntegerOf(third)));
    if (position == 220)
        return GiveFlatList(api, api->TableSearchW(TextOf(second), TextOf(third), IntegerOf(fourth)));

    // Everything the call needs is copied out before the arguments go.
    hrt_resbufW* list = position == 224 || position == 226 ? CodeValueList(api, second)
                        : position == 337                  ? CodeValueList(api, third)
                                                           : nullptr;
    hrt_resbufW* texts = nullptr;
    api->DuplicateListW(second, &texts);
    const char16_t* a = TextOf(texts);
    const char16_t* b = TextOf(Next(texts));
    const char16_t* c = TextOf(Next(Next(texts)));
    const int32_t number = IntegerOf(Next(texts));
    api->FreeListW(arguments);
    arguments = nullptr;
    api->FreeListW(g_keptList);
    g_keptList = list;

    hrt_name name = {0, 0};
    switch (position) {
    case 118:
        g_lastResult = api->ValidateSymbolNameW(a, number);
        break;
    case 222:
        g_lastResult = api->TableObjectNameW(a, b, name);
        if (g_lastResult == HRT_NORM)
            g_lastResult = name[1];
        break;
    case 224:
        g_lastResult = api->TableModifyW(list);
        break;
    case 226:
        g_lastResult = api->TableMakeW(list);
        break;
    case 337:
        g_lastResult = api->ModifyViewportW(list, IntegerOf(texts));
        break;
    case 228:
        g_lastResult = api->TableSetCurrentW(a, b);
        break;
    case 230:
        g_lastResult = api->TableRenameW(a, b, c);
        break;
    case 232:
        g_lastResult = api->TableDeleteW(a, b);
        break;
    case 236:
        g_lastResult = api->TablePurgeCheckW(a, b);
        break;
    default:
        g_lastResult = HRT_ERROR;
        break;
    }
    // The texts were the arguments' copies; they go with the next call too.
    hrt_resbufW* tail = g_keptList;
    if (tail == nullptr) {
        g_keptList = texts;
    } else {
        while (tail->rbnext != nullptr)
            tail = tail->rbnext;
        tail->rbnext = texts;
    }
    return HRT_NORM;
}

} // namespace

const ProbeFunction* TableProbeFunctions(int* count)
{
    return FunctionTable(kTableFunctions, count);
}

bool ServeTableProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    switch (code) {
    case kTable:
        answer = ServeTable(api, arguments);
        return true;
    case kTableResult:
        api->FreeListW(g_keptList);
        g_keptList = nullptr;
        answer = GiveLong(api, g_lastResult);
        return true;
    case kFit: {
        // (probe-fit position key [step-kind tension]): 208, 346-349; the result.
        const int32_t position = IntegerOf(arguments);
        const hrt_resbufW* key = Next(arguments);
        const hrt_name name = {0, IntegerOf(key)};
        int32_t result = HRT_ERROR;
        switch (position) {
        case 208:
            result = api->RedrawEntity(name);
            break;
        case 346:
            result = api->SplineFitPolyline(name, 0);
            break;
        case 347:
            result = api->DecurvePolyline(name);
            break;
        case 348:
            result = api->SmoothPolyline(name, IntegerOf(Next(key)), RealOf(Next(Next(key))));
            break;
        case 349:
            result = api->DecurvePolylineStrict(name);
            break;
        default:
            break;
        }
        answer = api->ReturnShort(static_cast<int16_t>(result));
        return true;
    }
    case kScreen: {
        // (probe-screen position [text-or-number]): 110, 170-177; the result.
        const int32_t position = IntegerOf(arguments);
        const hrt_resbufW* argument = Next(arguments);
        int32_t result = HRT_ERROR;
        switch (position) {
        case 110:
            result = api->SetCommandContextValue(IntegerOf(argument));
            break;
        case 170:
            result = api->GraphicsScreen();
            break;
        case 171:
            result = api->TextScreen();
            break;
        case 172:
            result = api->TextPage();
            break;
        case 173:
            result = api->ClearCommandHistory();
            break;
        case 175:
            result = api->BeginProgressW(TextOf(argument));
            break;
        case 176:
            result = api->EndProgress();
            break;
        case 177:
            result = api->SetProgress(IntegerOf(argument));
            break;
        default:
            break;
        }
        answer = api->ReturnShort(static_cast<int16_t>(result));
        return true;
    }
    default:
        return false;
    }
}

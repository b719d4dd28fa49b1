// A real add-on library, built against the generated interface header alone,
// that the tests load through the program's registry. Each LISP function
// passes its arguments to one position of the interface and gives back that
// position's result or value.
#include "AddOnProbeUtilities.h"
#include "AddOnProbeDocuments.h"
#include "AddOnProbeGraphics.h"
#include "AddOnProbeLists.h"
#include "AddOnProbeTables.h"
#include "AddOnProbeSelection.h"
#include "AddOnProbeCallbacks.h"
#include "AddOnProbeModeless.h"
#include "AddOnProbeObjects.h"
#include "CZrAPI.h"
#include "ProbeItems.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

namespace {

enum Function : int32_t
{
    kAddOnProbeCommand = 1,
    kAdd,
    kRegApp,
    kSetVar,
    kGetVar,
    kCommand,
    kSetCfg,
    kGetCfg,
    kResetErrno,
    kUnits,
    kPrintError,
    kEntget,
    kEntmod,
    kEntdel,
    kHandent,
    kTextPieces,
    kMake,
    kWalk,
    kStep,
    kLast,
    kCurve,
    kDictionary,
    kSsget,
    kSelectionSet,
    kSsgetDeep,
    kNotices,
    kNoticeList,
    kNotify,
    kHooks,
    kHookRegister,
    kMouseHook,
    kMouse,
    kModeless,
    kHookModify,
    kAnyDocument,
    kSelectionHooks,
    kProbeInputCommand,
    kInput,
    kPick,
    kOsnapMask,
    kImage,
    kDrag,
    kToolbar,
};

const ProbeFunction kDefinitions[] = {
    {u"C:ADDONPROBE", kAddOnProbeCommand},
    {u"probe-add", kAdd},
    {u"probe-regapp", kRegApp},
    {u"probe-setvar", kSetVar},
    {u"probe-getvar", kGetVar},
    {u"probe-command", kCommand},
    {u"probe-setcfg", kSetCfg},
    {u"probe-getcfg", kGetCfg},
    {u"probe-reset-errno", kResetErrno},
    {u"probe-units", kUnits},
    {u"probe-print-error", kPrintError},
    {u"probe-entget", kEntget},
    {u"probe-entmod", kEntmod},
    {u"probe-entdel", kEntdel},
    {u"probe-handent", kHandent},
    {u"probe-text-pieces", kTextPieces},
    {u"probe-make", kMake},
    {u"probe-walk", kWalk},
    {u"probe-step", kStep},
    {u"probe-last", kLast},
    {u"probe-curve", kCurve},
    {u"probe-dict", kDictionary},
    {u"probe-ssget", kSsget},
    {u"probe-ss", kSelectionSet},
    {u"probe-ssget-deep", kSsgetDeep},
    {u"probe-notices", kNotices},
    {u"probe-notice-list", kNoticeList},
    {u"probe-notify", kNotify},
    {u"probe-hooks", kHooks},
    {u"probe-hookreg", kHookRegister},
    {u"probe-mousehook", kMouseHook},
    {u"probe-mouse", kMouse},
    {u"probe-modeless", kModeless},
    {u"probe-hookmod", kHookModify},
    {u"probe-anydoc", kAnyDocument},
    {u"probe-selhooks", kSelectionHooks},
    {u"C:PROBEINPUT", kProbeInputCommand},
    {u"probe-input", kInput},
    {u"probe-pick", kPick},
    {u"probe-osnapmask", kOsnapMask},
    {u"probe-image", kImage},
    {u"probe-drag", kDrag},
    {u"probe-toolbar", kToolbar},
};

// ---- what the shell told the probe since it was loaded
// The events in order: notification codes as they came (a wide call as the
// code plus 10000), a database hook call as 1000 plus the kind it read.
std::vector<int32_t> g_events;
// Of each code, the last list: its records' types and values as texts.
struct NoticeList
{
    int32_t code = 0;
    bool null = true;
    std::vector<int32_t> types;
    std::vector<std::u16string> texts;
    std::vector<int32_t> shorts;
};
std::vector<NoticeList> g_noticeLists;
// The database hook's calls: the kind and the notified entity's key read
// inside the call, and how many calls of each kind.
int32_t g_hookCalls[8] = {};
int32_t g_lastHookKey = 0;
CZrAPI* g_api = nullptr;
// The mouse hook's calls: kind, SHORTCUTMENU inside the call, the points.
int32_t g_mouseCalls = 0;
int32_t g_mouseKind = 0;
int32_t g_mouseShortcutMenu = -1;
double g_mousePoints[6] = {};
int32_t g_mouseAnswer = HRT_NORM;

void KeepNoticeList(int32_t code, bool null, std::vector<int32_t> types, std::vector<std::u16string> texts,
                    std::vector<int32_t> shorts)
{
    for (NoticeList& kept : g_noticeLists)
        if (kept.code == code) {
            kept = {code, null, std::move(types), std::move(texts), std::move(shorts)};
            return;
        }
    g_noticeLists.push_back({code, null, std::move(types), std::move(texts), std::move(shorts)});
}

// When not 0, the hook gives each appended entity this colour through the
// notified-entity operation, and keeps what that answered and the kind it
// read afterwards.
int16_t g_hookColour = 0;
int32_t g_hookModifyResult = 0;
int32_t g_kindAfterModify = 0;

int32_t DatabaseHook(const int32_t* name)
{
    if (g_api == nullptr || name == nullptr)
        return HRT_ERROR;
    const int32_t kind = g_api->GetNotificationKind();
    hrt_name notified = {0, 0};
    const hrt_name none = {0, 0};
    if (g_api->GetNotifiedEntity(none, notified) == HRT_NORM && notified[1] == name[1])
        g_lastHookKey = notified[1];
    else
        g_lastHookKey = -1;
    g_hookCalls[kind >= 0 && kind < 8 ? kind : 0] += 1;
    g_events.push_back(1000 + kind);
    if (g_hookColour != 0 && kind == 1) {
        hrt_resbufW* list = g_api->NewResBufW(-1);
        list->resval.rlname[0] = name[0];
        list->resval.rlname[1] = name[1];
        list->rbnext = g_api->NewResBufW(62);
        list->rbnext->resval.rint = g_hookColour;
        g_hookModifyResult = g_api->ModifyNotifiedEntityW(list);
        g_api->FreeListW(list);
        g_kindAfterModify = g_api->GetNotificationKind();
    }
    return HRT_NORM;
}

// The selection hook's calls and the answer it gives.
int32_t g_selectionHookCalls = 0;
int32_t g_selectionAnswer = HRT_NORM;

int32_t SelectionHook(const int32_t*)
{
    ++g_selectionHookCalls;
    return g_selectionAnswer;
}

int32_t MouseHook(int32_t kind, const double* point, const double* cursorPoint)
{
    ++g_mouseCalls;
    g_mouseKind = kind;
    for (int i = 0; i < 3; ++i) {
        g_mousePoints[i] = point[i];
        g_mousePoints[3 + i] = cursorPoint[i];
    }
    hrt_resbufW value;
    memset(&value, 0, sizeof(value));
    if (g_api != nullptr && g_api->GetVariableW(u"SHORTCUTMENU", &value) == HRT_NORM)
        g_mouseShortcutMenu = value.resval.rint;
    return g_mouseAnswer;
}

hrt_resbufW* LongItem(CZrAPI* api, hrt_resbufW*& head, hrt_resbufW*& last, int32_t value)
{
    hrt_resbufW* item = AppendItem(api, head, last, HRTRT_LONG);
    item->resval.rlong = value;
    return item;
}

int32_t GiveLongs(CZrAPI* api, const std::vector<int32_t>& values)
{
    return values.empty() ? api->ReturnNil() : ::GiveLongs(api, values.data(), static_cast<int>(values.size()));
}

int32_t GiveResult(CZrAPI* api, int32_t result)
{
    return api->ReturnShort(static_cast<int16_t>(result));
}

// "code value code value ...": a list for the interface, a point code taking
// three reals. Null when the arguments do not make such a list.
hrt_resbufW* ListFrom(CZrAPI* api, const hrt_resbufW* item)
{
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    while (item != nullptr) {
        if (item->restype != HRTRT_SHORT && item->restype != HRTRT_LONG)
            break;
        const int32_t code = item->restype == HRTRT_SHORT ? item->resval.rint : item->resval.rlong;
        item = item->rbnext;
        hrt_resbufW* made = api->NewResBufW(static_cast<int16_t>(code));
        if (made == nullptr || item == nullptr) {
            api->FreeListW(made);
            api->FreeListW(head);
            return nullptr;
        }
        const int32_t valueType = api->GroupCodeType(code);
        if (valueType == HRTRT_POINT || valueType == HRTRT_3DPOINT) {
            for (int i = 0; i < 3 && item != nullptr; ++i, item = item->rbnext)
                made->resval.rpoint[i] = item->restype == HRTRT_REAL ? item->resval.rreal : item->resval.rint;
        } else if (item->restype == HRTRT_STR) {
            made->resval.rstring = CopyText(api, item->resval.rstring);
            item = item->rbnext;
        } else if (item->restype == HRTRT_REAL) {
            made->resval.rreal = item->resval.rreal;
            item = item->rbnext;
        } else if (valueType == HRTRT_LONG) {
            made->resval.rlong = item->restype == HRTRT_SHORT ? item->resval.rint : item->resval.rlong;
            item = item->rbnext;
        } else {
            made->resval.rint =
                item->restype == HRTRT_SHORT ? item->resval.rint : static_cast<int16_t>(item->resval.rlong);
            item = item->rbnext;
        }
        if (last == nullptr)
            head = made;
        else
            last->rbnext = made;
        last = made;
    }
    return head;
}

// Entity names travel through LISP as the key of their second word.
int32_t KeyArgument(const hrt_resbufW* item)
{
    if (item == nullptr)
        return 0;
    return item->restype == HRTRT_SHORT ? item->resval.rint : item->restype == HRTRT_LONG ? item->resval.rlong : 0;
}

// A key, or the result when the operation did not give a name.
int32_t GiveName(CZrAPI* api, int32_t result, const hrt_name name)
{
    return GiveLong(api, result == HRT_NORM ? name[1] : result);
}

// A data list as a flat LISP list: each group code followed by its value
// (points as lists, names as keys, chunks as their length).
int32_t GiveDataList(CZrAPI* api, hrt_resbufW* list)
{
    if (list == nullptr)
        return api->ReturnNil();
    hrt_resbufW* flat = nullptr;
    hrt_resbufW* last = nullptr;
    const auto add = [&](hrt_resbufW* item) {
        (last == nullptr ? flat : last->rbnext) = item;
        last = item;
        return item;
    };
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->restype;
        const int32_t valueType = api->GroupCodeType(item->restype);
        if (valueType == HRTRT_STR) {
            add(api->NewResBufW(HRTRT_STR))->resval.rstring =
                CopyText(api, item->resval.rstring ? item->resval.rstring : u"");
        } else if (valueType == HRTRT_3DPOINT || valueType == HRTRT_POINT) {
            hrt_resbufW* point = add(api->NewResBufW(HRTRT_3DPOINT));
            memcpy(point->resval.rpoint, item->resval.rpoint, sizeof(point->resval.rpoint));
        } else if (valueType == HRTRT_REAL || valueType == HRTRT_ANGLE) {
            add(api->NewResBufW(HRTRT_REAL))->resval.rreal = item->resval.rreal;
        } else if (valueType == HRTRT_SHORT) {
            add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rint;
        } else if (valueType == HRTRT_LONG) {
            add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rlong;
        } else if (valueType == HRTRT_ENAME) {
            add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rlname[1];
        } else if (valueType == HRTRT_BINARY) {
            add(api->NewResBufW(HRTRT_LONG))->resval.rlong = item->resval.rbinary.clen;
        } else if (item->restype != -3) {
            add(api->NewResBufW(HRTRT_NIL));
        }
    }
    api->FreeListW(list);
    const int32_t result = api->ReturnListW(flat);
    api->FreeListW(flat);
    return result;
}

// A LISP list of numbers among the arguments (list begin, reals, list end),
// read into `point`; the item after it, or `item` unchanged when none is there.
const hrt_resbufW* PointArgument(const hrt_resbufW* item, double point[3], bool& read)
{
    read = false;
    if (item == nullptr || item->restype != HRTRT_LB)
        return item;
    const hrt_resbufW* at = item->rbnext;
    for (int i = 0; i < 3; ++i, at = at ? at->rbnext : nullptr) {
        if (at == nullptr || (at->restype != HRTRT_REAL && at->restype != HRTRT_SHORT))
            return item;
        point[i] = at->restype == HRTRT_REAL ? at->resval.rreal : at->resval.rint;
    }
    if (at == nullptr || at->restype != HRTRT_LE)
        return item;
    read = true;
    return at->rbnext;
}

// Lists a call still needs after it has answered; freed by the next call.
hrt_resbufW* g_keptLists[2] = {nullptr, nullptr};

void KeepUntilNextCall(CZrAPI* api, hrt_resbufW* first, hrt_resbufW* second)
{
    for (hrt_resbufW*& kept : g_keptLists) {
        api->FreeListW(kept);
        kept = nullptr;
    }
    g_keptLists[0] = first;
    g_keptLists[1] = second;
}

// A flat LISP list built item by item: numbers as integers or reals, texts,
// points as lists.
class FlatList
{
public:
    explicit FlatList(CZrAPI* api) : m_api(api) {}
    ~FlatList() { m_api->FreeListW(m_head); }
    void Number(int32_t value) { Add(HRTRT_LONG)->resval.rlong = value; }
    void Real(double value) { Add(HRTRT_REAL)->resval.rreal = value; }
    void Text(const char16_t* text) { Add(HRTRT_STR)->resval.rstring = CopyText(m_api, text ? text : u""); }
    void Point(const double* point) { memcpy(Add(HRTRT_3DPOINT)->resval.rpoint, point, 3 * sizeof(double)); }
    // Every record of an interface list as its type followed by its value.
    void Records(const hrt_resbufW* list)
    {
        for (; list != nullptr; list = list->rbnext) {
            Number(list->restype);
            switch (list->restype) {
            case HRTRT_SHORT:
                Number(list->resval.rint);
                break;
            case HRTRT_LONG:
                Number(list->resval.rlong);
                break;
            case HRTRT_REAL:
                Real(list->resval.rreal);
                break;
            case HRTRT_STR:
                Text(list->resval.rstring);
                break;
            case HRTRT_POINT:
            case HRTRT_3DPOINT:
                Point(list->resval.rpoint);
                break;
            case HRTRT_ENAME:
                Number(list->resval.rlname[1]);
                break;
            default:
                break;
            }
        }
    }
    int32_t Give() { return m_head ? m_api->ReturnListW(m_head) : m_api->ReturnNil(); }

private:
    hrt_resbufW* Add(int16_t type) { return AppendItem(m_api, m_head, m_last, type); }
    CZrAPI* m_api;
    hrt_resbufW* m_head = nullptr;
    hrt_resbufW* m_last = nullptr;
};

// The picture the probe puts on the view (its callback paints nothing).
void* g_image = nullptr;

int32_t PaintImage(void*, int32_t, int32_t, int32_t)
{
    return HRT_NORM;
}

// The probe's drag moves the set along with the cursor.
int32_t FollowCursor(const double*, double*)
{
    return HRT_NORM;
}

// The probe's own command: an integer into USERI1, a point into USERR1 and
// USERR2, an angle into USERR3, Yes or No into USERI2 (2 and 1), and a name
// with blanks into the settings.
int32_t ProbeInput(CZrAPI* api)
{
    const auto setShort = [api](const char16_t* name, int16_t value) {
        hrt_resbufW* item = api->BuildListW(HRTRT_SHORT, static_cast<int32_t>(value), 0);
        api->SetVariableW(name, item);
        api->FreeListW(item);
    };
    const auto setReal = [api](const char16_t* name, double value) {
        hrt_resbufW* item = api->BuildListW(HRTRT_REAL, value, 0);
        api->SetVariableW(name, item);
        api->FreeListW(item);
    };
    int32_t number = 0;
    if (api->GetIntegerW(u"Enter a number", &number) != HRT_NORM)
        return api->ReturnVoid();
    setShort(u"USERI1", static_cast<int16_t>(number));
    double point[3] = {0.0, 0.0, 0.0};
    if (api->GetPointW(nullptr, u"Pick a point", point) != HRT_NORM)
        return api->ReturnVoid();
    setReal(u"USERR1", point[0]);
    setReal(u"USERR2", point[1]);
    double angle = 0.0;
    if (api->GetAngleW(point, u"Show an angle", &angle) != HRT_NORM)
        return api->ReturnVoid();
    setReal(u"USERR3", angle);
    api->InitGetW(1, u"Yes No");
    char16_t word[8];
    if (api->GetKeywordW(u"Agree?", word, 8) != HRT_NORM)
        return api->ReturnVoid();
    setShort(u"USERI2", word[0] == u'Y' ? 2 : 1);
    char16_t name[128];
    if (api->GetStringW(1, u"Your name", name, 128) != HRT_NORM)
        return api->ReturnVoid();
    api->SetCfgW(u"APPDATA/AddOnProbe/Name", name);
    return api->ReturnVoid();
}

// The probe's parts, each with its table of functions and the function that
// serves them, in the order they are defined and asked.
struct ProbePart
{
    const ProbeFunction* (*functions)(int* count);
    bool (*serve)(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer);
};

const ProbePart kParts[] = {
    {UtilityProbeFunctions, ServeUtilityProbe},   {DocumentProbeFunctions, ServeDocumentProbe},
    {GraphicsProbeFunctions, ServeGraphicsProbe}, {TableProbeFunctions, ServeTableProbe},
    {ListProbeFunctions, ServeListProbe},         {SelectionProbeFunctions, ServeSelectionProbe},
    {CallbackProbeFunctions, ServeCallbackProbe}, {ModelessProbeFunctions, ServeModelessProbe},
    {ObjectProbeFunctions, ServeObjectProbe},
};

// A function of one of the parts: false when none of them has `code`.
bool ServeInParts(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    for (const ProbePart& part : kParts)
        if (part.serve(api, code, arguments, answer))
            return true;
    return false;
}

int32_t Serve(CZrAPI* api, int32_t code)
{
    if (code != kSsget && code != kSsgetDeep)
        KeepUntilNextCall(api, nullptr, nullptr);
    hrt_resbufW* arguments = api->LispCurrentListW();
    const hrt_resbufW* first = arguments;
    const char16_t* text = first && first->restype == HRTRT_STR ? first->resval.rstring : nullptr;
    int32_t answer = HRT_NORM;
    switch (code) {
    case kAddOnProbeCommand: {
        api->RegAppW(u"addonprobe");
        hrt_resbufW* value = api->BuildListW(HRTRT_SHORT, 4242, 0);
        api->SetVariableW(u"USERI1", value);
        api->FreeListW(value);
        answer = api->ReturnVoid();
        break;
    }
    case kAdd: {
        double sum = 0.0;
        for (const hrt_resbufW* item = first; item != nullptr; item = item->rbnext)
            sum += item->restype == HRTRT_REAL ? item->resval.rreal : item->resval.rint;
        answer = api->ReturnReal(sum);
        break;
    }
    case kRegApp: {
        // A refusal gives nothing back, so ERRNO keeps its reason for the caller
        // (every operation that gives a value back clears it first).
        // Freeing the arguments clears ERRNO too, so that goes first.
        const std::u16string name = text ? text : u"";
        api->FreeListW(arguments);
        arguments = nullptr;
        const int32_t result = api->RegAppW(name.c_str());
        answer = result == HRT_NORM ? GiveResult(api, result) : HRT_NORM;
        break;
    }
    case kSetVar: {
        hrt_resbufW* value = first ? ListFrom(api, first->rbnext) : nullptr;
        const int32_t result = api->SetVariableW(text, value);
        api->FreeListW(value);
        answer = GiveResult(api, result);
        break;
    }
    case kGetVar: {
        hrt_resbufW value;
        memset(&value, 0, sizeof(value));
        const int32_t result = api->GetVariableW(text, &value);
        if (result != HRT_NORM) {
            answer = GiveResult(api, result);
            break;
        }
        answer = api->ReturnResBufW(&value);
        if (value.restype == HRTRT_STR)
            api->FreeStringW(value.resval.rstring);
        break;
    }
    case kCommand: {
        hrt_resbufW* list = ListFrom(api, first);
        const int32_t result = api->CommandListW(list);
        api->FreeListW(list);
        answer = GiveResult(api, result);
        break;
    }
    case kSetCfg: {
        const char16_t* value =
            first && first->rbnext && first->rbnext->restype == HRTRT_STR ? first->rbnext->resval.rstring : nullptr;
        answer = GiveResult(api, api->SetCfgW(text, value));
        break;
    }
    case kGetCfg: {
        char16_t buffer[256];
        const int32_t result = api->GetCfgW(text, buffer, 256);
        answer = result == HRT_NORM ? api->ReturnStringW(buffer) : GiveResult(api, result);
        break;
    }
    case kUnits: {
        // (probe-units value "from" "to" [start]): the converted value, or the
        // result; given `start` (the out argument's value before the call), a
        // failure answers (result out) with out as the call left it.
        const hrt_resbufW* from = first ? first->rbnext : nullptr;
        const hrt_resbufW* to = from ? from->rbnext : nullptr;
        const hrt_resbufW* start = to ? to->rbnext : nullptr;
        double value = first && first->restype == HRTRT_REAL ? first->resval.rreal : 0.0;
        double converted = start && start->restype == HRTRT_REAL ? start->resval.rreal : 0.0;
        const int32_t result =
            from && to ? api->ConvertUnitsW(value, from->resval.rstring, to->resval.rstring, &converted) : HRT_ERROR;
        if (result == HRT_NORM) {
            answer = api->ReturnReal(converted);
        } else if (start != nullptr) {
            hrt_resbufW* head = nullptr;
            hrt_resbufW* last = nullptr;
            LongItem(api, head, last, result);
            AppendItem(api, head, last, HRTRT_REAL)->resval.rreal = converted;
            answer = api->ReturnListW(head);
            api->FreeListW(head);
        } else {
            answer = GiveResult(api, result);
        }
        break;
    }
    case kPrintError:
        // (probe-print-error) with no text prints the bare error line.
        api->PrintErrorW(text);
        answer = api->ReturnVoid();
        break;
    case kEntget: {
        // (probe-entget key [erased] ["app" ...]): 199 without applications,
        // 201 with them ("*" for every one).
        const hrt_name name = {0, KeyArgument(first)};
        const hrt_resbufW* erased = first ? first->rbnext : nullptr;
        const hrt_resbufW* applications = erased ? erased->rbnext : nullptr;
        const int32_t includeErased = KeyArgument(erased);
        hrt_resbufW* list = nullptr;
        if (applications == nullptr) {
            list = api->GetEntityDataW(name, includeErased);
        } else {
            hrt_resbufW* copy = nullptr;
            api->DuplicateListW(applications, &copy);
            list = api->GetEntityDataExW(name, copy, includeErased);
            api->FreeListW(copy);
        }
        answer = GiveDataList(api, list);
        break;
    }
    case kEntmod: {
        // (probe-entmod key code value ...): the list headed by the name.
        hrt_resbufW* head = api->NewResBufW(-1);
        head->resval.rlname[1] = KeyArgument(first);
        head->rbnext = first ? ListFrom(api, first->rbnext) : nullptr;
        const int32_t result = api->ModifyEntityW(head);
        api->FreeListW(head);
        answer = GiveResult(api, result);
        break;
    }
    case kEntdel: {
        const hrt_name name = {0, KeyArgument(first)};
        answer = GiveResult(api, api->DeleteEntity(name));
        break;
    }
    case kHandent: {
        hrt_name name = {0, 0};
        answer = GiveName(api, api->HandleToEntityW(text, name), name);
        break;
    }
    case kTextPieces: {
        // (probe-text-pieces n): the code and length of each piece of a text of
        // n characters.
        std::u16string whole(static_cast<size_t>(KeyArgument(first)), u'x');
        hrt_resbufW* pieces = nullptr;
        if (api->AppendStringW(0, whole.c_str(), &pieces) != 0) {
            answer = GiveResult(api, -1);
            break;
        }
        hrt_resbufW* flat = nullptr;
        hrt_resbufW* last = nullptr;
        for (const hrt_resbufW* piece = pieces; piece != nullptr; piece = piece->rbnext) {
            int32_t length = 0;
            while (piece->resval.rstring[length] != 0)
                ++length;
            for (int32_t value : {static_cast<int32_t>(piece->restype), length})
                AppendItem(api, flat, last, HRTRT_LONG)->resval.rlong = value;
        }
        api->FreeListW(pieces);
        answer = flat ? api->ReturnListW(flat) : api->ReturnNil();
        api->FreeListW(flat);
        break;
    }
    case kMake: {
        // (probe-make code value ...): the made entity's key or the result.
        hrt_resbufW* list = ListFrom(api, first);
        hrt_name name = {0, 0};
        const int32_t result = api->MakeEntityExW(list, name);
        api->FreeListW(list);
        answer = GiveName(api, result, name);
        break;
    }
    case kWalk: {
        // (probe-walk key): the key after it in the walking order (0 for the first).
        const hrt_name from = {0, KeyArgument(first)};
        hrt_name next = {0, 0};
        answer = GiveName(api, api->NextEntity(from, next), next);
        break;
    }
    case kStep: {
        hrt_name name = {0, 0};
        answer = GiveName(api, api->StepEntity(KeyArgument(first), name), name);
        break;
    }
    case kLast: {
        hrt_name name = {0, 0};
        answer = GiveName(api, api->LastEntity(name), name);
        break;
    }
    case kCurve: {
        // (probe-curve position key [value]): the answer of one curve query (a
        // real, a point or a flag), or its result when that is not HRT_NORM.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* key = first ? first->rbnext : nullptr;
        const hrt_resbufW* given = key ? key->rbnext : nullptr;
        const hrt_name name = {0, KeyArgument(key)};
        const double value = given == nullptr               ? 0.0
                             : given->restype == HRTRT_REAL ? given->resval.rreal
                                                            : KeyArgument(given);
        double real = 0.0;
        double point[3] = {0.0, 0.0, 0.0};
        int32_t flag = 0;
        int32_t result = HRT_ERROR;
        int kind = 0; // 0 real, 1 point, 2 flag
        switch (position) {
        case 453:
            result = api->GetCurveArea(name, &real);
            break;
        case 456:
            result = api->GetDistAtParam(name, value, &real);
            break;
        case 458:
            result = api->GetEndParam(name, &real);
            break;
        case 460:
            result = api->GetStartParam(name, &real);
            break;
        case 462:
            result = api->GetParamAtDist(name, value, &real);
            break;
        case 459:
            kind = 1;
            result = api->GetEndPoint(name, point);
            break;
        case 461:
            kind = 1;
            result = api->GetStartPoint(name, point);
            break;
        case 463:
            kind = 1;
            result = api->GetPointAtDist(name, value, point);
            break;
        case 464:
            kind = 1;
            result = api->GetPointAtParam(name, value, point);
            break;
        case 466:
            kind = 1;
            result = api->GetFirstDeriv(name, value, point);
            break;
        case 468:
            kind = 2;
            result = api->IsCurveClosed(name, &flag);
            break;
        case 470:
            kind = 2;
            result = api->IsCurvePlanar(name, &flag);
            break;
        default:
            break;
        }
        if (result != HRT_NORM)
            answer = GiveResult(api, result);
        else if (kind == 0)
            answer = api->ReturnReal(real);
        else if (kind == 1)
            answer = api->ReturnPoint(point);
        else
            answer = GiveResult(api, flag);
        break;
    }
    case kDictionary: {
        // (probe-dict position dictionary-key [text-or-number ...]): one
        // dictionary operation; names answer as keys, entries as data lists.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* dictionaryItem = first ? first->rbnext : nullptr;
        const hrt_resbufW* second = dictionaryItem ? dictionaryItem->rbnext : nullptr;
        const hrt_resbufW* third = second ? second->rbnext : nullptr;
        const hrt_name dictionary = {0, KeyArgument(dictionaryItem)};
        const char16_t* key = second && second->restype == HRTRT_STR ? second->resval.rstring : nullptr;
        hrt_name name = {0, 0};
        switch (position) {
        case 443: {
            const hrt_name object = {0, KeyArgument(third)};
            answer = GiveResult(api, api->DictionaryAddW(dictionary, key, object));
            break;
        }
        case 445:
            answer = GiveName(api, api->DictionaryRemoveW(dictionary, key, name), name);
            break;
        case 447:
            answer = GiveDataList(api, api->DictionaryNextW(dictionary, KeyArgument(second)));
            break;
        case 449:
            answer = GiveDataList(api, api->DictionarySearchW(dictionary, key, KeyArgument(third)));
            break;
        case 451:
            answer = GiveResult(
                api, api->DictionaryRenameW(dictionary, key,
                                            third && third->restype == HRTRT_STR ? third->resval.rstring : nullptr));
            break;
        case 452:
            answer = GiveName(api, api->GetNamedObjectsDictionary(name), name);
            break;
        default:
            answer = GiveResult(api, HRT_ERROR);
            break;
        }
        break;
    }
    case kSsget: {
        // (probe-ssget "mode" [point ...] code value ...): the new set's key or
        // the result. Point-list modes take every point as a list of 3D points,
        // the others the first two as corners.
        const hrt_resbufW* item = first ? first->rbnext : nullptr;
        double points[8][3];
        int count = 0;
        for (bool read = true; read && count < 8;) {
            item = PointArgument(item, points[count], read);
            count += read ? 1 : 0;
        }
        hrt_resbufW* filter = ListFrom(api, item);
        const std::u16string mode = text ? text : u"";
        const bool pointList = mode.find(u"P") != std::u16string::npos || mode.find(u"F") != std::u16string::npos;
        hrt_resbufW* list = nullptr;
        if (pointList && count > 0) {
            hrt_resbufW* last = nullptr;
            for (int i = 0; i < count; ++i) {
                hrt_resbufW* made = api->NewResBufW(HRTRT_3DPOINT);
                memcpy(made->resval.rpoint, points[i], sizeof(made->resval.rpoint));
                (last == nullptr ? list : last->rbnext) = made;
                last = made;
            }
        }
        const double* pt1 = pointList   ? (list ? reinterpret_cast<const double*>(list) : nullptr)
                            : count > 0 ? points[0]
                                        : nullptr;
        const double* pt2 = !pointList && count > 1 ? points[1] : nullptr;
        // Freeing a list clears ERRNO, so the arguments go first and the lists
        // made here wait for the next call: a refusal leaves its reason in
        // ERRNO for the script.
        api->FreeListW(arguments);
        arguments = nullptr;
        KeepUntilNextCall(api, list, filter);
        hrt_name set = {0, 0};
        const int32_t result = api->GetSelectionW(mode.c_str(), pt1, pt2, filter, set);
        answer = result == HRT_NORM ? GiveName(api, result, set) : HRT_NORM;
        break;
    }
    case kSelectionSet: {
        // (probe-ss position set-key [entity-key, index or dx dy dz]): one
        // operation on a named set; names answer as keys.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* setItem = first ? first->rbnext : nullptr;
        const hrt_resbufW* argument = setItem ? setItem->rbnext : nullptr;
        const hrt_name set = {0, KeyArgument(setItem)};
        const hrt_name entity = {0, KeyArgument(argument)};
        hrt_name out = {0, 0};
        int32_t number = 0;
        switch (position) {
        case 178:
            answer = GiveResult(api, api->CheckEntityName(entity));
            break;
        case 181:
            answer = GiveResult(api, api->FreeSelectionSet(set));
            break;
        case 182: {
            const int32_t result = api->SelectionSetLength(set, &number);
            answer = GiveResult(api, result == HRT_NORM ? number : result);
            break;
        }
        case 183:
            answer = GiveName(api, api->AddToSelectionSet(entity, set[1] == 0 ? nullptr : set, out), out);
            break;
        case 184:
            answer = GiveName(api, api->SelectionSetEntityName(set, KeyArgument(argument), out), out);
            break;
        case 187: {
            const int32_t result = api->SelectionSetDocument(set, &number);
            answer = GiveResult(api, result == HRT_NORM ? number : result);
            break;
        }
        case 188:
            answer = GiveResult(api, api->IsSelectionSetMember(entity, set));
            break;
        case 189:
            answer = GiveResult(api, api->DeleteFromSelectionSet(entity, set));
            break;
        case 190:
            answer = GiveResult(api, api->DeleteFromAllSelectionSets(entity));
            break;
        case 191: {
            double matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            const hrt_resbufW* item = argument;
            for (int i = 0; i < 3 && item != nullptr; ++i, item = item->rbnext)
                matrix[i * 4 + 3] = item->restype == HRTRT_REAL ? item->resval.rreal : KeyArgument(item);
            answer = GiveResult(api, api->TransformSelectionSet(set, matrix));
            break;
        }
        case 193:
            answer = GiveResult(api, api->RetainSelectionSet(set));
            break;
        case 385:
            answer = GiveResult(api, api->EraseSelectionSet(set));
            break;
        case 388:
            answer = GiveResult(api, api->SetPickFirstSelection(set[1] == 0 ? nullptr : set));
            break;
        default:
            answer = GiveResult(api, HRT_ERROR);
            break;
        }
        break;
    }
    case kSsgetDeep: {
        // (probe-ssget-deep n): "_X" with the lines' filter inside n nested
        // and-groups; the set's key, or nil with ERRNO left as the filter test
        // set it.
        const int32_t depth = KeyArgument(first);
        api->FreeListW(arguments);
        arguments = nullptr;
        hrt_resbufW* head = nullptr;
        hrt_resbufW* last = nullptr;
        const auto add = [&](int16_t type, const char16_t* text) {
            AppendItem(api, head, last, type)->resval.rstring = CopyText(api, text);
        };
        for (int32_t i = 0; i < depth; ++i)
            add(-4, u"<AND");
        add(0, u"LINE");
        for (int32_t i = 0; i < depth; ++i)
            add(-4, u"AND>");
        KeepUntilNextCall(api, head, nullptr);
        hrt_name set = {0, 0};
        const int32_t result = api->GetSelectionW(u"_X", nullptr, nullptr, head, set);
        answer = result == HRT_NORM ? GiveName(api, result, set) : HRT_NORM;
        break;
    }
    case kNotices:
        // (probe-notices): every event since loading, in order.
        answer = GiveLongs(api, g_events);
        break;
    case kNoticeList: {
        // (probe-notice-list code): the last list of that code as (type value
        // ...); nil for a null list, -1 when the code never came.
        const int32_t code = KeyArgument(first);
        const NoticeList* found = nullptr;
        for (const NoticeList& kept : g_noticeLists)
            if (kept.code == code)
                found = &kept;
        if (found == nullptr) {
            answer = GiveResult(api, -1);
            break;
        }
        if (found->null) {
            answer = api->ReturnNil();
            break;
        }
        hrt_resbufW* head = nullptr;
        hrt_resbufW* last = nullptr;
        for (size_t i = 0; i < found->types.size(); ++i) {
            LongItem(api, head, last, found->types[i]);
            if (found->types[i] == HRTRT_STR) {
                AppendItem(api, head, last, HRTRT_STR)->resval.rstring = CopyText(api, found->texts[i].c_str());
            } else {
                LongItem(api, head, last, found->shorts[i]);
            }
        }
        answer = api->ReturnListW(head);
        api->FreeListW(head);
        break;
    }
    case kNotify: {
        // (probe-notify code [text]): position 144, or 145 with a number.
        const hrt_resbufW* value = first ? first->rbnext : nullptr;
        const int32_t code = KeyArgument(first);
        if (value != nullptr && value->restype != HRTRT_STR)
            answer = GiveResult(api, api->NotifyAddOnsShort(code, static_cast<int16_t>(KeyArgument(value))));
        else
            answer = GiveResult(api, api->NotifyAddOns(code, value ? value->resval.rstring : nullptr));
        break;
    }
    case kHooks: {
        // (probe-hooks kind): the database hook's calls that read this kind;
        // (probe-hooks) the key the last call read as the notified entity.
        answer =
            first == nullptr ? GiveResult(api, g_lastHookKey) : GiveResult(api, g_hookCalls[KeyArgument(first) & 7]);
        break;
    }
    case kHookRegister: {
        // (probe-hookreg position ["app"]): one registration operation on the
        // probe's database hook.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* application = first ? first->rbnext : nullptr;
        const char16_t* name = application && application->restype == HRTRT_STR ? application->resval.rstring : nullptr;
        int32_t result = HRT_ERROR;
        switch (position) {
        case 365:
            result = api->AddDatabaseHookW(&DatabaseHook, name);
            break;
        case 366:
            result = api->RemoveDatabaseHook(&DatabaseHook);
            break;
        case 367:
            result = api->ClearDatabaseHooks();
            break;
        case 373:
            result = api->GetNotificationKind();
            break;
        case 374:
            result = api->HasDatabaseHooks();
            break;
        case 372: {
            hrt_resbufW* list = api->BuildListW(8, u"0", 0);
            result = api->ModifyNotifiedEntityW(list);
            api->FreeListW(list);
            break;
        }
        case 360:
            result = api->ClearSelectionCallback();
            break;
        case 357:
            // (probe-hookreg 357 [answer]): the probe's selection hook, answering so.
            g_selectionAnswer = application && application->restype != HRTRT_STR ? KeyArgument(application) : HRT_NORM;
            result = api->AddSelectionHookW(&SelectionHook, nullptr);
            break;
        default:
            break;
        }
        answer = GiveResult(api, result);
        break;
    }
    case kMouseHook: {
        // (probe-mousehook mask [answer]): installs the probe's mouse hook;
        // the mask it then reads (376). A negative mask below -1000 removes it.
        const int32_t mask = KeyArgument(first);
        const hrt_resbufW* reply = first ? first->rbnext : nullptr;
        g_mouseAnswer = reply ? KeyArgument(reply) : HRT_NORM;
        const int32_t result =
            mask < -1000 ? api->RemoveMouseHook() : api->SetMouseHook(&MouseHook, static_cast<int16_t>(mask));
        answer = GiveResult(api, result == HRT_NORM ? api->GetMouseHookFilter() : result);
        break;
    }
    case kMouse: {
        // (probe-mouse): (calls kind SHORTCUTMENU-inside x y z ex ey ez).
        hrt_resbufW* head = nullptr;
        hrt_resbufW* last = nullptr;
        LongItem(api, head, last, g_mouseCalls);
        LongItem(api, head, last, g_mouseKind);
        LongItem(api, head, last, g_mouseShortcutMenu);
        for (double coordinate : g_mousePoints)
            AppendItem(api, head, last, HRTRT_REAL)->resval.rreal = coordinate;
        answer = api->ReturnListW(head);
        api->FreeListW(head);
        break;
    }
    case kModeless: {
        // (probe-modeless position handle): 575 registers a dialog window, 576
        // takes it out.
        const int32_t position = KeyArgument(first);
        const intptr_t handle = first && first->rbnext ? KeyArgument(first->rbnext) : 0;
        answer = GiveResult(api, position == 575   ? api->AddModelessDialog(handle, 0)
                                 : position == 576 ? api->RemoveModelessDialog(handle)
                                                   : HRT_ERROR);
        break;
    }
    case kHookModify:
        // (probe-hookmod colour): the colour the hook gives appended entities
        // from now on (0 none); the answer of the last such change and the kind
        // the hook read after it.
        g_hookColour = static_cast<int16_t>(KeyArgument(first));
        answer = GiveLongs(api, {g_hookModifyResult, g_kindAfterModify});
        break;
    case kAnyDocument: {
        // (probe-anydoc key): the entity's data list from whichever drawing holds it.
        const hrt_name name = {0, KeyArgument(first)};
        answer = GiveDataList(api, api->GetEntityDataAnyDocumentW(name, 0));
        break;
    }
    case kSelectionHooks:
        answer = GiveResult(api, g_selectionHookCalls);
        break;
    case kProbeInputCommand:
        answer = ProbeInput(api);
        break;
    case kInput: {
        // (probe-input position ...): one user-input position; the answer is a
        // list of its result code and what it wrote.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* a = Next(first);
        const hrt_resbufW* b = Next(first, 2);
        FlatList out(api);
        switch (position) {
        case 242:
            out.Number(api->InitGetW(KeyArgument(a), TextOf(b)));
            break;
        case 244:
        case 250:
        case 248: {
            // (probe-input 244 "prompt" [x y z]): the angle, orientation or distance.
            double base[3] = {RealOf(b), RealOf(Next(b)), RealOf(Next(b, 2))};
            double value = -1.0;
            const char16_t* prompt = TextOf(a);
            const int32_t result = position == 244   ? api->GetAngleW(b ? base : nullptr, prompt, &value)
                                   : position == 250 ? api->GetOrientationW(b ? base : nullptr, prompt, &value)
                                                     : api->GetDistanceW(b ? base : nullptr, prompt, &value);
            out.Number(result);
            out.Real(value);
            break;
        }
        case 246:
        case 252: {
            // (probe-input 252 "prompt" [x y z]): the point written, or the
            // untouched (-1 -1 -1).
            double base[3] = {RealOf(b), RealOf(Next(b)), RealOf(Next(b, 2))};
            double point[3] = {-1.0, -1.0, -1.0};
            const int32_t result = position == 246 ? api->GetCornerW(base, TextOf(a), point)
                                                   : api->GetPointW(b ? base : nullptr, TextOf(a), point);
            out.Number(result);
            out.Point(point);
            break;
        }
        case 254: {
            int32_t value = -1;
            out.Number(api->GetIntegerW(TextOf(a), &value));
            out.Number(value);
            break;
        }
        case 258: {
            double value = -1.0;
            out.Number(api->GetRealW(TextOf(a), &value));
            out.Real(value);
            break;
        }
        case 256:
        case 262:
        case 260: {
            // (probe-input 256 "prompt" length), (probe-input 262 spaces "prompt"
            // length), (probe-input 260 length): the code and the buffer.
            char16_t buffer[64];
            for (char16_t& c : buffer)
                c = u'#';
            buffer[63] = 0;
            int32_t result = HRT_ERROR;
            if (position == 256)
                result = api->GetKeywordW(TextOf(a), buffer, KeyArgument(b));
            else if (position == 262)
                result = api->GetStringW(KeyArgument(a), TextOf(b), buffer, KeyArgument(Next(b)));
            else
                result = api->GetInputW(buffer, KeyArgument(a));
            out.Number(result);
            out.Text(buffer);
            break;
        }
        case 278: {
            // (probe-input 278 track): the code, the type and the result record.
            int32_t type = -1;
            hrt_resbufW* record = api->NewResBufW(HRTRT_NONE);
            out.Number(api->GrReadW(KeyArgument(a), &type, record, nullptr));
            out.Number(type);
            out.Records(record);
            api->FreeListW(record);
            break;
        }
        case 295: {
            double point[3] = {-1.0, -1.0, -1.0};
            out.Number(api->GetPrimaryPoint(point));
            out.Point(point);
            break;
        }
        case 351: {
            // (probe-input 351 "prompt" options): the list's records.
            hrt_resbufW* list = api->GetUserInputW(TextOf(a), KeyArgument(b));
            out.Number(list ? HRT_NORM : HRT_ERROR);
            out.Records(list);
            api->FreeListW(list);
            break;
        }
        default:
            out.Number(HRT_ERROR);
            break;
        }
        answer = out.Give();
        break;
    }
    case kPick: {
        // (probe-pick 211 "prompt"): code, key, point. (probe-pick 215 "prompt"
        // use-point x y z): code, key, point, the 16 matrix values, container keys.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* a = Next(first);
        FlatList out(api);
        hrt_name name = {0, 0};
        double point[3] = {RealOf(Next(a, 2)), RealOf(Next(a, 3)), RealOf(Next(a, 4))};
        if (position == 211) {
            out.Number(api->SelectEntityW(TextOf(a), name, point));
            out.Number(name[1]);
            out.Point(point);
        } else {
            double matrix[16];
            for (double& value : matrix)
                value = -1.0;
            hrt_resbufW* containers = nullptr;
            out.Number(api->SelectNestedEntityW(TextOf(a), name, point, KeyArgument(Next(a)), matrix, &containers));
            out.Number(name[1]);
            out.Point(point);
            for (double value : matrix)
                out.Real(value);
            for (const hrt_resbufW* item = containers; item != nullptr; item = item->rbnext)
                out.Number(item->resval.rlname[1]);
            api->FreeListW(containers);
        }
        answer = out.Give();
        break;
    }
    case kOsnapMask: {
        // (probe-osnapmask "modes"): the result and the mask of 291.
        // (probe-osnapmask "modes" x y z): the point 288 snapped to, or nothing,
        // so that ERRNO keeps the refusal's reason (freeing the arguments and
        // giving a value back both clear it).
        const hrt_resbufW* x = Next(first);
        if (x == nullptr) {
            int16_t mask = -1;
            FlatList out(api);
            out.Number(api->ParseOsnapModesW(text, &mask));
            out.Number(mask);
            answer = out.Give();
            break;
        }
        const std::u16string modes = text ? text : u"";
        const double point[3] = {RealOf(x), RealOf(Next(x)), RealOf(Next(x, 2))};
        api->FreeListW(arguments);
        arguments = nullptr;
        double snapped[3] = {-1.0, -1.0, -1.0};
        if (api->OsnapW(point, modes.c_str(), snapped) == HRT_NORM)
            answer = api->ReturnPoint(snapped);
        break;
    }
    case kImage: {
        // (probe-image x1 y1 x2 y2): HRT_NORM when a picture was made.
        // (probe-image): the result of taking it back.
        FlatList out(api);
        if (first == nullptr) {
            out.Number(api->DeleteImageTracker(g_image));
        } else {
            g_image = api->CreateImageTracker(RealOf(first), RealOf(Next(first)), RealOf(Next(first, 2)),
                                              RealOf(Next(first, 3)), 0, &PaintImage, 7);
            out.Number(g_image ? HRT_NORM : HRT_ERROR);
        }
        answer = out.Give();
        break;
    }
    case kDrag: {
        // (probe-drag set-key): the drag's result and the point it wrote.
        const hrt_name set = {0, KeyArgument(first)};
        double point[3] = {-1.0, -1.0, -1.0};
        FlatList out(api);
        out.Number(api->DragGenW(set, u"Where", 0, &FollowCursor, point));
        out.Point(point);
        answer = out.Give();
        break;
    }
    case kToolbar: {
        // (probe-toolbar position [text-or-number ...]): (result value ...) of one
        // tool-bar position; lists give their items as texts.
        const int32_t position = KeyArgument(first);
        const hrt_resbufW* second = first ? first->rbnext : nullptr;
        const hrt_resbufW* third = second ? second->rbnext : nullptr;
        const char16_t* name = second && second->restype == HRTRT_STR ? second->resval.rstring : u"";
        const int32_t number = third ? KeyArgument(third) : KeyArgument(second);
        hrt_resbufW* flat = nullptr;
        hrt_resbufW* last = nullptr;
        const auto add = [&](hrt_resbufW* item) {
            (last == nullptr ? flat : last->rbnext) = item;
            last = item;
        };
        const auto addLong = [&](int32_t value) {
            add(api->NewResBufW(HRTRT_LONG));
            last->resval.rlong = value;
        };
        const auto addList = [&](hrt_resbufW* list) {
            for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
                if (item->restype == HRTRT_STR) {
                    add(api->NewResBufW(HRTRT_STR));
                    last->resval.rstring = CopyText(api, item->resval.rstring);
                } else {
                    addLong(item->restype);
                }
            }
            api->FreeListW(list);
        };
        int32_t value = -7;
        bool flag = false;
        hrt_resbufW* list = nullptr;
        switch (position) {
        case 51: {
            char16_t buffer[100] = {u'k', 0};
            addLong(api->ReservedBufferW(buffer, 100));
            addLong(buffer[0]);
            break;
        }
        case 53:
            addLong(api->GetToolbarListW(&list));
            addList(list);
            break;
        case 55:
            addLong(api->LoadCustomizationGroupW(name));
            break;
        case 57:
            addLong(api->RemoveToolbarW(name));
            break;
        case 59:
            addLong(api->ShowToolbarW(name));
            break;
        case 61:
            addLong(api->HideToolbarW(name));
            break;
        case 64:
            addLong(api->GetMatrixToolbarListW(&list));
            addList(list);
            break;
        case 66:
            addLong(api->AddToolbarToMatrixW(name, number));
            break;
        case 68:
            addLong(api->RemoveToolbarFromMatrixW(name));
            break;
        case 70:
            addLong(api->IsMatrixToolbarExpandedW(name, &value));
            addLong(value);
            break;
        case 72:
            addLong(api->ExpandMatrixToolbarW(name, number));
            break;
        case 74:
            addLong(api->GetToolbarPlacementW(name, &value));
            addLong(value);
            break;
        case 78:
            addLong(api->GetMatrixPlacementW(&value));
            addLong(value);
            break;
        case 80:
            addLong(api->PlaceMatrixW(number));
            break;
        case 82:
            addLong(api->ShowAllToolbarsW(number != 0));
            break;
        case 84:
            addLong(api->ToolbarExistsW(name, &flag));
            addLong(flag ? 1 : 0);
            break;
        case 86:
            addLong(api->PlaceToolbarExW(name, number, 0, 0, 1, -1));
            break;
        case 88:
            addLong(api->GetPickFirstW(&value, &list));
            addLong(value);
            addList(list);
            break;
        case 604:
            addLong(api->SetToolbarVisibleByName(name, number));
            break;
        default:
            addLong(HRT_ERROR);
            break;
        }
        answer = api->ReturnListW(flat);
        api->FreeListW(flat);
        break;
    }
    case kResetErrno:
        api->ResetErrno();
        answer = api->ReturnTrue();
        break;
    default:
        if (!ServeInParts(api, code, arguments, answer))
            answer = HRT_ERROR;
        break;
    }
    // The shell's list is the add-on's to free, through the interface.
    if (arguments != nullptr)
        api->FreeListW(arguments);
    return answer == HRT_ERROR ? HRT_ERROR : HRT_NORM;
}

// The probe's own functions, then every part's, defined as it is loaded or
// taken back (`define` false) as it is unloaded.
void DefineAllFunctions(CZrAPI* api, bool define)
{
    DefineFunctions(api, kDefinitions, define);
    for (const ProbePart& part : kParts) {
        int count = 0;
        const ProbeFunction* functions = part.functions(&count);
        DefineFunctions(api, functions, count, define);
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t hrt_addon_entry(int32_t message, int32_t code, CZrAPI* api)
{
    if (api == nullptr)
        return HRT_ERROR;
    switch (message) {
    case HRT_MSG_LOAD: {
        DefineAllFunctions(api, true);
        // The probe hears of every change to the drawing it is loaded in.
        g_api = api;
        api->AddDatabaseHookW(&DatabaseHook, nullptr);
        return HRT_NORM;
    }
    case HRT_MSG_UNLOAD: {
        KeepUntilNextCall(api, nullptr, nullptr);
        DefineAllFunctions(api, false);
        ReleaseModelessProbe(api);
        ReleaseSelectionProbeLists(api);
        api->RemoveDatabaseHook(&DatabaseHook);
        api->RemoveMouseHook();
        g_api = nullptr;
        return HRT_NORM;
    }
    case HRT_MSG_INVOKE:
        return Serve(api, code);
    default:
        return HRT_ERROR;
    }
}

namespace {

// Where ADDON_PROBE_NOTICE_FILE names a file, each notification adds a line
// "code value ..." to it, so a run can be followed past the last moment a
// script can ask (a drawing closed as the program ends).
void WriteNoticeLine(int32_t code, const std::vector<int32_t>& types, const std::vector<std::u16string>& texts,
                     const std::vector<int32_t>& shorts)
{
    const char* path = getenv("ADDON_PROBE_NOTICE_FILE");
    if (path == nullptr || *path == 0)
        return;
    FILE* out = fopen(path, "a");
    if (out == nullptr)
        return;
    fprintf(out, "%d", static_cast<int>(code));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        fputc(' ', out);
        if (types[i] == HRTRT_SHORT) {
            fprintf(out, "%d", static_cast<int>(shorts[i]));
            continue;
        }
        for (char16_t c : texts[i])
            fputc(c < 0x80 ? static_cast<char>(c) : '?', out);
    }
    fputc('\n', out);
    fclose(out);
}

} // namespace

// Both forms: the shell calls only the narrow one.
extern "C" __attribute__((visibility("default"))) int32_t hrt_notify_app(int32_t code, hrt_resbufA* list)
{
    g_events.push_back(code);
    std::vector<int32_t> types;
    std::vector<std::u16string> texts;
    std::vector<int32_t> shorts;
    for (const hrt_resbufA* item = list; item != nullptr; item = item->rbnext) {
        types.push_back(item->restype);
        std::u16string text;
        if (item->restype == HRTRT_STR && item->resval.rstring != nullptr)
            for (const char* c = item->resval.rstring; *c != 0; ++c)
                text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
        texts.push_back(text);
        shorts.push_back(item->restype == HRTRT_SHORT ? item->resval.rint : 0);
    }
    WriteNoticeLine(code, types, texts, shorts);
    ModelessProbeNotice(code, texts.empty() ? nullptr : texts.front().c_str());
    KeepNoticeList(code, list == nullptr, std::move(types), std::move(texts), std::move(shorts));
    return HRT_NORM;
}

extern "C" __attribute__((visibility("default"))) int32_t hrt_notify_appW(int32_t code, hrt_resbufW*)
{
    g_events.push_back(code + 10000);
    return HRT_NORM;
}

// The probe's functions for geometry, documents and views: each passes its
// LISP arguments to one position and gives back that position's result or
// value. Points travel as separate reals, entity names as the key of their
// second word.
#include "AddOnProbeDocuments.h"
#include "ProbeItems.h"

#include <string.h>

#include <string>

namespace {

enum DocumentFunction : int32_t
{
    kAngle = 1000,
    kSaveAs,
    kIntersect,
    kTrans,
    kTextBox,
    kExtents,
    kDocument,
};

const ProbeFunction kDocumentFunctions[] = {
    {u"probe-angle", kAngle},  {u"probe-saveas", kSaveAs},   {u"probe-intersect", kIntersect},
    {u"probe-trans", kTrans},  {u"probe-textbox", kTextBox}, {u"probe-extents", kExtents},
    {u"probe-doc", kDocument},
};

// The next `count` reals of the arguments; the cursor moves past them.
void ReadReals(const hrt_resbufW*& item, double* out, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = RealOf(item);
        item = Next(item);
    }
}

// A list the interface gave, flattened: numbers as numbers, texts as texts.
int32_t GiveList(CZrAPI* api, hrt_resbufW* list)
{
    if (list == nullptr)
        return api->ReturnNil();
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    for (const hrt_resbufW* item = list; item != nullptr; item = item->rbnext) {
        hrt_resbufW* copy = nullptr;
        if (item->restype == HRTRT_STR) {
            copy = api->NewResBufW(HRTRT_STR);
            copy->resval.rstring = CopyText(api, item->resval.rstring);
        } else {
            copy = api->NewResBufW(HRTRT_LONG);
            copy->resval.rlong = item->restype == HRTRT_SHORT ? item->resval.rint : item->resval.rlong;
        }
        (last == nullptr ? head : last->rbnext) = copy;
        last = copy;
    }
    api->FreeListW(list);
    const int32_t answer = api->ReturnListW(head);
    api->FreeListW(head);
    return answer;
}

// A coordinate system of (probe-trans) into `record`: an integer is a code,
// a text "e<key>" an entity and a LISP list of three numbers an extrusion
// direction. The cursor moves past it. The records live on the stack, so no
// freeing after the call clears ERRNO.
void SystemFrom(const hrt_resbufW*& item, hrt_resbufW& record)
{
    memset(&record, 0, sizeof(record));
    if (item == nullptr)
        return;
    if (item->restype == HRTRT_LB) {
        record.restype = HRTRT_3DPOINT;
        item = Next(item);
        ReadReals(item, record.resval.rpoint, 3);
        item = Next(item); // the list's end
    } else if (item->restype == HRTRT_STR) {
        record.restype = HRTRT_ENAME;
        int32_t key = 0;
        for (const char16_t* digit = item->resval.rstring + 1; *digit >= u'0' && *digit <= u'9'; ++digit)
            key = key * 10 + (*digit - u'0');
        record.resval.rlname[1] = key;
        item = Next(item);
    } else {
        record.restype = HRTRT_SHORT;
        record.resval.rint = static_cast<int16_t>(IntegerOf(item));
        item = Next(item);
    }
}

// (probe-doc position [arguments]): one document or view operation.
int32_t ServeDocument(CZrAPI* api, const hrt_resbufW* first)
{
    const int32_t position = IntegerOf(first);
    const hrt_resbufW* a = Next(first);
    const hrt_resbufW* b = Next(first, 2);
    const char16_t* textA = TextOf(a) ? TextOf(a) : u"";
    const char16_t* textB = TextOf(b) ? TextOf(b) : u"";
    switch (position) {
    case 266:
        return GiveLong(api, api->MenuCommandW(TextOf(a)));
    case 267: {
        // The narrow search: the name as plain ASCII, the path found back.
        std::string narrow;
        for (const char16_t* c = textA; *c != 0; ++c)
            narrow += static_cast<char>(*c);
        char buffer[HRT_FIND_FILE_BUFFER];
        const int32_t result = api->FindFileA(narrow.c_str(), buffer);
        if (result != HRT_NORM)
            return GiveLong(api, result);
        std::u16string wide;
        for (const char* c = buffer; *c != 0; ++c)
            wide += static_cast<char16_t>(static_cast<unsigned char>(*c));
        return api->ReturnStringW(wide.c_str());
    }
    case 268: {
        char16_t buffer[HRT_FIND_FILE_BUFFER];
        const int32_t result = api->FindFileW(textA, buffer);
        return result == HRT_NORM ? api->ReturnStringW(buffer) : GiveLong(api, result);
    }
    case 270: {
        // (probe-doc 270 default extensions flags): the chosen path or the result.
        const char16_t* extensions = TextOf(b);
        hrt_resbufW record;
        memset(&record, 0, sizeof(record));
        char16_t found[HRT_FILE_DIALOG_BUFFER] = {};
        const int32_t flags = IntegerOf(Next(first, 3));
        if (flags & 0x08)
            record.resval.rstring = found;
        const int32_t result = api->GetFileDialogW(u"Probe", TextOf(a), extensions, flags, &record);
        if (result != HRT_NORM)
            return GiveLong(api, result);
        const int32_t answer = api->ReturnStringW(record.resval.rstring);
        if ((flags & 0x08) == 0)
            api->FreeStringW(record.resval.rstring);
        return answer;
    }
    case 306:
        return GiveLong(api, api->NewDocumentW(textA, textB));
    case 308:
        return GiveLong(api, api->ReplaceDrawingW(textA, textB));
    case 310:
        return GiveLong(api, api->OpenDocumentW(textA, IntegerOf(b)));
    case 312:
        return GiveLong(api, api->LoadIntoActiveDocumentW(textA, IntegerOf(b)));
    case 313:
        return GiveLong(api, api->SaveActiveDocument());
    case 316:
        return GiveLong(api, api->CloseActiveDocument(IntegerOf(a)));
    case 319: {
        hrt_resbufW* list = nullptr;
        const int32_t result = api->ListDocumentsW(&list);
        return result == HRT_NORM ? GiveList(api, list) : GiveLong(api, result);
    }
    case 334: {
        hrt_resbufW* list = nullptr;
        const int32_t result = api->GetActiveDocumentW(&list);
        return result == HRT_NORM ? GiveList(api, list) : GiveLong(api, result);
    }
    case 332:
        return GiveLong(api, api->ColorIndexToRGB(IntegerOf(a)));
    case 326: {
        // (probe-doc 326 index flag): the chosen index, or the result; -7 stays
        // when the dialog leaves the out value alone.
        int32_t chosen = -7;
        const int32_t result = api->ShowColorDialog(0, IntegerOf(a), IntegerOf(b), &chosen);
        const double values[2] = {static_cast<double>(result), static_cast<double>(chosen)};
        return GiveReals(api, values, 2);
    }
    case 327: {
        int32_t colour = -1;
        const int32_t result = api->GetBackgroundColor(&colour);
        return GiveLong(api, result == HRT_NORM ? colour : result);
    }
    case 328:
    case 330: {
        // The colour, or the result when it is not HRT_NORM.
        int32_t colour = -1;
        const int32_t result =
            position == 328 ? api->GetScreenColor(IntegerOf(a), &colour) : api->GetDisplayColor(IntegerOf(a), &colour);
        return GiveLong(api, result == HRT_NORM ? colour : result);
    }
    case 331:
        return GiveLong(api, api->SetDisplayColor(IntegerOf(a), IntegerOf(b)));
    case 335: {
        // (probe-doc 335 number height dx dy dz): up along Y, no offset.
        const hrt_resbufW* cursor = Next(first, 3);
        double direction[3];
        ReadReals(cursor, direction, 3);
        const double second[3] = {0.0, 1.0, 0.0};
        const double third[3] = {0.0, 0.0, 0.0};
        return GiveLong(api, api->SetViewCamera(IntegerOf(a), 0, direction, second, third, RealOf(b)));
    }
    case 338: {
        int16_t number = 0, current = 0;
        const int32_t result = api->GetCurrentViewport(&number, &current);
        const double values[3] = {static_cast<double>(result), static_cast<double>(number),
                                  static_cast<double>(current)};
        return GiveReals(api, values, 3);
    }
    case 339:
        return GiveLong(api, api->SetCurrentViewport(IntegerOf(a), IntegerOf(b)));
    case 340:
        return GiveLong(api, api->ZoomExtents(IntegerOf(a), 0));
    case 341: {
        intptr_t main = 0, area = -7;
        const int32_t result = api->GetMainWindowHandles(&main, &area);
        return GiveLong(api, result);
    }
    case 386:
        return GiveLong(api, api->EraseCurrentSpace());
    case 387:
        return GiveLong(api, api->ClearUndo());
    case 395:
        return GiveLong(api, api->DeleteImageTracker(nullptr));
    case 573:
        return GiveLong(api, api->PushModuleHandle(IntegerOf(a)));
    case 574:
        return GiveLong(api, api->PopModuleHandle());
    default:
        return GiveLong(api, HRT_ERROR);
    }
}

} // namespace

const ProbeFunction* DocumentProbeFunctions(int* count)
{
    return FunctionTable(kDocumentFunctions, count);
}

bool ServeDocumentProbe(CZrAPI* api, int32_t code, hrt_resbufW*& arguments, int32_t& answer)
{
    const hrt_resbufW* first = arguments;
    switch (code) {
    case kAngle: {
        // (probe-angle x1 y1 x2 y2)
        const hrt_resbufW* cursor = first;
        double from[3] = {0, 0, 0}, to[3] = {0, 0, 0};
        ReadReals(cursor, from, 2);
        ReadReals(cursor, to, 2);
        answer = api->ReturnReal(api->Angle(from, to));
        return true;
    }
    case kSaveAs:
        answer = GiveLong(api, api->SaveActiveDocumentAsW(TextOf(first) ? TextOf(first) : u""));
        return true;
    case kIntersect: {
        // (probe-intersect x1 y1 x2 y2 x3 y3 x4 y4 flag): points in the XY plane.
        const hrt_resbufW* cursor = first;
        double p[4][3] = {};
        for (auto& point : p)
            ReadReals(cursor, point, 2);
        double out[3] = {0, 0, 0};
        const int32_t result = api->IntersectLines(p[0], p[1], p[2], p[3], IntegerOf(cursor), out);
        answer = result == HRT_NORM ? GiveReals(api, out, 3) : GiveLong(api, result);
        return true;
    }
    case kTrans: {
        // (probe-trans x y z from to displacement [quiet]): quiet, a failure
        // gives nothing back, so ERRNO keeps its reason for the caller.
        const hrt_resbufW* cursor = first;
        double point[3];
        ReadReals(cursor, point, 3);
        hrt_resbufW from, to;
        SystemFrom(cursor, from);
        SystemFrom(cursor, to);
        const int32_t displacement = IntegerOf(cursor);
        const bool quiet = IntegerOf(Next(cursor)) != 0;
        // Freeing the arguments clears ERRNO too, so that goes first.
        api->FreeListW(arguments);
        arguments = nullptr;
        double out[3] = {-1, -1, -1};
        const int32_t result = api->TransW(point, &from, &to, displacement, out);
        if (quiet && result != HRT_NORM) {
            answer = HRT_NORM;
            return true;
        }
        // The out point as it was left, behind the result.
        const double values[4] = {static_cast<double>(result), out[0], out[1], out[2]};
        answer = GiveReals(api, values, 4);
        return true;
    }
    case kTextBox: {
        // (probe-textbox code value ...): group codes as integers, texts and reals.
        hrt_resbufW* list = nullptr;
        hrt_resbufW* last = nullptr;
        for (const hrt_resbufW* item = first; item != nullptr && Next(item) != nullptr; item = Next(item, 2)) {
            const int32_t groupCode = IntegerOf(item);
            const hrt_resbufW* value = Next(item);
            hrt_resbufW* made = api->NewResBufW(static_cast<int16_t>(groupCode));
            if (value->restype == HRTRT_STR) {
                made->resval.rstring = CopyText(api, value->resval.rstring);
            } else if (api->GroupCodeType(groupCode) == HRTRT_REAL) {
                made->resval.rreal = RealOf(value);
            } else if (api->GroupCodeType(groupCode) == HRTRT_ENAME) {
                made->resval.rlname[1] = IntegerOf(value);
            } else {
                made->resval.rint = static_cast<int16_t>(IntegerOf(value));
            }
            (last == nullptr ? list : last->rbnext) = made;
            last = made;
        }
        double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
        const int32_t result = api->TextBoxW(list, low, high);
        api->FreeListW(list);
        const double values[6] = {low[0], low[1], low[2], high[0], high[1], high[2]};
        answer = result == HRT_NORM ? GiveReals(api, values, 6) : GiveLong(api, result);
        return true;
    }
    case kExtents: {
        // (probe-extents key): 0 for the current space.
        const hrt_name name = {0, IntegerOf(first)};
        double low[3] = {0, 0, 0}, high[3] = {0, 0, 0};
        const int32_t result = api->GetExtents(IntegerOf(first) == 0 ? nullptr : name, nullptr, low, high);
        const double values[6] = {low[0], low[1], low[2], high[0], high[1], high[2]};
        answer = result == HRT_NORM ? GiveReals(api, values, 6) : GiveLong(api, result);
        return true;
    }
    case kDocument:
        answer = ServeDocument(api, first);
        return true;
    default:
        return false;
    }
}

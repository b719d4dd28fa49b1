// An add-on library, built against the generated interface header alone,
// that shows a dialog of its own through the interface's dialog positions.
// The tests load it through the program's registry and call its functions
// from LISP.
#include "../AddOnLispFunctions.h"

#include <string>

namespace {

// What the program's dialog library hands an action (docs/dialog-definitions.md).
struct DialogActionPacket
{
    // Handed over as a raw pointer, so field order and widths have to match what the dialog
    // library writes.
    intptr_t dialog;
    intptr_t tile;
    // HeardTile reads this as zero-ended wide text.
    const void* value;
    intptr_t client_data;
    int32_t reason;
    int32_t x;
    int32_t y;
};

enum Function : int32_t
{
    kLoad = 1,
    kRun,
    kRefusals,
};

const ProbeFunction kDefinitions[] = {
    {u"dialogprobe-load", kLoad},
    {u"dialogprobe-run", kRun},
    {u"dialogprobe-refusals", kRefusals},
};

// Set by Serve on each call, before any dialog runs, because the actions receive only a packet and
// have no other way to the interface.
CZrAPI* g_api = nullptr;
// Cleared by Run once its dialog exists, extended by the two actions while the dialog runs, and
// given to LISP by Serve.
std::u16string g_heard;

// Digits and the minus sign are ASCII, so widening char by char keeps the text right.
std::u16string Number(long long value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

std::u16string Tile(intptr_t dialog, const char16_t* key)
{
    char16_t value[64] = {0};
    if (g_api->GetTileW(dialog, key, value, 64) != HRT_NORM)
        return u"refused";
    return value;
}

void HeardTile(const DialogActionPacket* packet)
{
    char16_t key[32] = {0};
    g_api->GetTileKeyW(packet->tile, key, 32);
    // With the client data Run sets, a piece looks like " action:name=Beta/1/7": key, value,
    // reason, client data.
    g_heard += u" action:" + std::u16string(key) + u"=" + static_cast<const char16_t*>(packet->value) + u"/" +
               Number(packet->reason) + u"/" + Number(packet->client_data);
}

// OK reads every tile while the dialog lives, then ends it with status 2.
void Accept(const DialogActionPacket* packet)
{
    g_heard += u" read:";
    for (const char16_t* key : {u"name", u"layers", u"snap"})
        g_heard += u" " + Tile(packet->dialog, key);
    // The same tile as above, read again through the narrow form so both conversions show up in
    // the answer.
    char narrow[8] = {0};
    g_api->GetTileA(packet->dialog, "layers", narrow, 8);
    g_heard += u" narrow:" + std::u16string(narrow, narrow + std::char_traits<char>::length(narrow));
    g_api->DoneDialog(packet->dialog, 2);
}

int32_t Run(int32_t definitions)
{
    intptr_t dialog = 0;
    // On failure g_heard keeps its old text, but Serve then answers with the result number
    // instead.
    const int32_t made = g_api->NewDialogW(u"probe", definitions, 0, &dialog);
    if (made != HRT_NORM)
        return made;
    g_heard.clear();
    // AddListW and EndList take no dialog or key: they work on the list opened here, so the three
    // steps must stay together and in this order.
    g_api->StartListW(dialog, u"layers", 3, 0);
    for (const char16_t* layer : {u"Walls", u"Doors", u"Windows"})
        g_api->AddListW(layer);
    g_api->EndList();
    g_api->SetTileW(dialog, u"layers", u"1");
    g_api->SetTileA(dialog, "snap", "1");
    g_api->ClientDataTileW(dialog, u"name", 7);
    // The action travels as an integer, so the compiler can't check its signature; it must take a
    // const DialogActionPacket pointer.
    g_api->ActionTileW(dialog, u"name", reinterpret_cast<intptr_t>(&HeardTile));
    g_api->ActionTileW(dialog, u"accept", reinterpret_cast<intptr_t>(&Accept));
    // A red picture with a white cross.
    g_api->StartImageW(dialog, u"preview");
    // The lines below end at 119 and 39, the last column and row of a 120 by 40 area counted from
    // 0.
    g_api->FillImage(0, 0, 120, 40, 1);
    g_api->VectorImage(0, 0, 119, 39, 7);
    g_api->VectorImage(0, 39, 119, 0, 7);
    g_api->EndImage();
    g_api->ModeTileW(dialog, u"name", 2);
    // Stays -1 in the answer if the start writes no status.
    int32_t status = -1;
    const int32_t started = g_api->StartDialog(dialog, reinterpret_cast<intptr_t>(&status));
    // Put in front afterwards, since both numbers are known only once the actions have added their
    // pieces.
    g_heard = u"start=" + Number(started) + u" status=" + Number(status) + g_heard;
    return HRT_NORM;
}

// The answers of the refusing paths, apart by blanks.
std::u16string Refusals(int32_t definitions)
{
    std::u16string answers;
    const auto add = [&](int32_t result) { answers += (answers.empty() ? u"" : u" ") + Number(result); };
    add(g_api->DialogOperation5W(u"x", 1));
    // Filled beforehand, so that a refused call emptying the buffer can be told from one leaving
    // it alone; the third answer is 1 when it was emptied.
    char buffer[4] = {'a', 'b', 'c', 0};
    add(g_api->DialogOperation18A(1, "x", buffer, 4));
    add(buffer[0] == 0 ? 1 : 0);
    add(g_api->StartDialog(99999, 0));
    add(g_api->SlideImageW(0, 0, 1, 1, u"view.sld"));
    intptr_t dialog = 0;
    add(g_api->NewDialogA("nosuch", definitions, 0, &dialog));
    add(g_api->NewDialogA("probe", definitions, 0, &dialog));
    // Four bytes hold three characters and the ending zero, so "Alpha" would come back as "Alp".
    add(g_api->GetTileA(dialog, "name", buffer, 4));
    answers += u" " + std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
    add(g_api->TermDialog());
    // Same handle as before, asked again to show what a tile read answers after TermDialog.
    add(g_api->GetTileA(dialog, "name", buffer, 4));
    return answers;
}

// The value for LISP goes through the Return calls; the function's own result only says whether
// the call was served.
int32_t Serve(CZrAPI* api, int32_t code)
{
    g_api = api;
    hrt_resbufW* arguments = api->LispCurrentListW();
    int32_t answer = HRT_ERROR;
    switch (code) {
    case kLoad: {
        // (dialogprobe-load path): the definitions' number, or the load's result.
        char path[1024] = {0};
        if (arguments != nullptr && arguments->restype == HRTRT_STR) {
            const char16_t* text = arguments->resval.rstring;
            // Stopping at 1023 leaves the last byte zero, so the path is always ended. Without a
            // text argument it stays empty.
            for (int i = 0; text[i] != 0 && i < 1023; ++i)
                path[i] = static_cast<char>(text[i]);
        }
        int32_t definitions = 0;
        const int32_t result = api->LoadDialogA(path, reinterpret_cast<intptr_t>(&definitions));
        answer = api->ReturnShort(static_cast<int16_t>(result == HRT_NORM ? definitions : result));
        break;
    }
    case kRun: {
        const int32_t definitions =
            arguments != nullptr && arguments->restype == HRTRT_SHORT ? arguments->resval.rint : 0;
        const int32_t result = Run(definitions);
        answer =
            result == HRT_NORM ? api->ReturnStringW(g_heard.c_str()) : api->ReturnShort(static_cast<int16_t>(result));
        break;
    }
    case kRefusals: {
        const int32_t definitions =
            arguments != nullptr && arguments->restype == HRTRT_SHORT ? arguments->resval.rint : 0;
        // The temporary string lives until the whole statement ends, so its pointer is valid
        // during the call.
        answer = api->ReturnStringW(Refusals(definitions).c_str());
        break;
    }
    default:
        break;
    }
    // Freed only here, after the cases have read their arguments from it.
    if (arguments != nullptr)
        api->FreeListW(arguments);
    return answer == HRT_ERROR ? HRT_ERROR : HRT_NORM;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t hrt_addon_entry(int32_t message, int32_t code, CZrAPI* api)
{
    if (api == nullptr)
        return HRT_ERROR;
    switch (message) {
    case HRT_MSG_LOAD:
    case HRT_MSG_UNLOAD:
        // One table serves both messages, so what loading defines is exactly what unloading takes
        // back.
        DefineFunctions(api, kDefinitions, message == HRT_MSG_LOAD);
        return HRT_NORM;
    case HRT_MSG_INVOKE:
        return Serve(api, code);
    default:
        return HRT_ERROR;
    }
}

// The probe's modeless dialog, made with the same toolkit the program runs,
// as an add-on on this platform would make it.
//   (probe-dialog-open): opens the dialog beside the drawing and registers its
//     window (position 575); answers (result handle).
//   (probe-dialog): (open result-of-removal handle typed): whether it is
//     open, what position 576 answered when it closed (0 before), its window
//     handle and the text last taken from its edit box by its default button
//     ("" before).
// The dialog belongs to the drawing it was opened in: when that drawing is
// about to end (notification 6 with its name) the probe takes the window out
// (576) and closes it, and where ADDON_PROBE_NOTICE_FILE names a file it adds
// the line "dialog closed <what 576 answered>".
#include "AddOnProbeModeless.h"
#include "ProbeItems.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QString>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

enum ModelessFunction : int32_t
{
    kDialogOpen = 4710,
    kDialogState,
};

const ProbeFunction kModelessFunctions[] = {
    {u"probe-dialog-open", kDialogOpen},
    {u"probe-dialog", kDialogState},
};

CZrAPI* g_modelessApi = nullptr;
QPointer<QDialog> g_dialog;
intptr_t g_dialogHandle = 0;
std::u16string g_dialogDrawing;
std::u16string g_typed;
int32_t g_removal = 0;

// The drawing's file name; notification 6 gives it with its folder.
std::u16string CurrentDrawing(CZrAPI* api)
{
    std::u16string name;
    hrt_resbufW value;
    memset(&value, 0, sizeof(value));
    if (api->GetVariableW(u"DWGNAME", &value) == HRT_NORM && value.restype == HRTRT_STR &&
        value.resval.rstring != nullptr) {
        name = value.resval.rstring;
        api->FreeStringW(value.resval.rstring);
    }
    return name;
}

bool EndsWith(const std::u16string& text, const std::u16string& end)
{
    return !end.empty() && text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

void CloseDialog()
{
    if (g_dialog.isNull())
        return;
    g_removal = g_modelessApi != nullptr ? g_modelessApi->RemoveModelessDialog(g_dialogHandle) : HRT_ERROR;
    g_dialog->close();
    delete g_dialog.data();
}

int32_t OpenDialog(CZrAPI* api)
{
    if (!g_dialog.isNull())
        return HRT_ERROR;
    auto* dialog = new QDialog();
    dialog->setWindowTitle(QStringLiteral("Probe modeless dialog"));
    dialog->setModal(false);
    auto* layout = new QHBoxLayout(dialog);
    auto* edit = new QLineEdit(dialog);
    edit->setObjectName(QStringLiteral("probeText"));
    auto* take = new QPushButton(QStringLiteral("Take"), dialog);
    take->setDefault(true);
    layout->addWidget(edit);
    layout->addWidget(take);
    // The default button keeps what was typed; the dialog stays open.
    QObject::connect(take, &QPushButton::clicked, dialog, [edit] { g_typed = edit->text().toStdU16String(); });
    dialog->resize(360, 80);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    g_dialog = dialog;
    g_dialogHandle = static_cast<intptr_t>(dialog->winId());
    g_dialogDrawing = CurrentDrawing(api);
    g_removal = 0;
    return api->AddModelessDialog(g_dialogHandle, 0);
}

int32_t Give(CZrAPI* api, hrt_resbufW* head)
{
    const int32_t result = api->ReturnListW(head);
    api->FreeListW(head);
    return result;
}

} // namespace

const ProbeFunction* ModelessProbeFunctions(int* count)
{
    return FunctionTable(kModelessFunctions, count);
}

bool ServeModelessProbe(CZrAPI* api, int32_t code, hrt_resbufW*&, int32_t& answer)
{
    if (code != kDialogOpen && code != kDialogState)
        return false;
    g_modelessApi = api;
    hrt_resbufW* head = nullptr;
    hrt_resbufW* last = nullptr;
    if (code == kDialogOpen) {
        AppendItem(api, head, last, HRTRT_LONG)->resval.rlong = OpenDialog(api);
        AppendItem(api, head, last, HRTRT_LONG)->resval.rlong = static_cast<int32_t>(g_dialogHandle);
    } else {
        AppendItem(api, head, last, HRTRT_LONG)->resval.rlong = g_dialog.isNull() ? 0 : 1;
        AppendItem(api, head, last, HRTRT_LONG)->resval.rlong = g_removal;
        AppendItem(api, head, last, HRTRT_LONG)->resval.rlong = static_cast<int32_t>(g_dialogHandle);
        std::u16string typed = g_typed.empty() ? u"-" : g_typed;
        AppendItem(api, head, last, HRTRT_STR)->resval.rstring = CopyText(api, typed.c_str());
    }
    answer = Give(api, head);
    return true;
}

void ModelessProbeNotice(int32_t code, const char16_t* text)
{
    if (code != 6 || g_dialog.isNull() || text == nullptr || !EndsWith(text, g_dialogDrawing))
        return;
    CloseDialog();
    // Beside the notifications, a run that ends with the drawing learns that
    // the dialog went and what taking it out answered.
    const char* path = getenv("ADDON_PROBE_NOTICE_FILE");
    if (path == nullptr || *path == 0)
        return;
    if (FILE* out = fopen(path, "a")) {
        fprintf(out, "dialog closed %d\n", static_cast<int>(g_removal));
        fclose(out);
    }
}

void ReleaseModelessProbe(CZrAPI* api)
{
    // Unloaded from the dialog's drawing: no window outlives the code behind it.
    if (g_dialog.isNull() || CurrentDrawing(api) != g_dialogDrawing)
        return;
    g_modelessApi = api;
    CloseDialog();
}

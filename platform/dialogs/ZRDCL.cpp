/*
 * Implements a C-style interface for dialogs described in definition files, using numeric handles
 * in place of objects. A caller initializes the library, loads a file, makes a dialog from one of
 * its definitions, sets up tiles by key, then starts it; start blocks until the dialog is ended
 * and hands back its status. All calls share one process-wide state, which owns the files and
 * dialogs and holds at most one list edit and one image drawing in progress. Handles and keys are
 * looked up again on each call, so one that has gone stale gives an error result.
 */
#include "platform/dialogs/ZRDCL.h"

#include "platform/dialogs/ProgrammableDialog.h"
#include "platform/drawing/OdResult.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace {
// Definition files are small texts; anything larger is not one.
constexpr qint64 kDclLargestDefinitionFile = 4 * 1024 * 1024;

// A list edit between dlg_start_list and dlg_end_list. It holds the dialog's handle and the tile's
// key, not pointers, because the dialog may be freed before the edit ends; the lookup at the end
// then simply fails. The index matters only for operation 1 and is 0 otherwise.
struct DclPendingList
{
    intptr_t dialog;
    QString key;
    int operation;
    int index;
    QStringList added;
};

// The image tile being drawn, again by handle and key, so that each drawing call finds the tile
// afresh.
struct DclPendingImage
{
    intptr_t dialog;
    QString key;
};

// Everything that lives from initialize to uninitialize. Files and dialogs are numbered
// separately, both from 1, and numbers are not reused within one state, so the handle of a freed
// dialog does not come to mean a newer one. The dialogs map owns its dialogs: erasing an entry
// destroys the widgets and tiles.
struct DclLibraryState
{
    std::map<int32_t, DialogDefinitionFile> files;
    int32_t nextFile = 1;
    std::map<intptr_t, std::unique_ptr<ProgrammableDialog>> dialogs;
    intptr_t nextDialog = 1;
    std::optional<DclPendingList> list;
    std::optional<DclPendingImage> image;
};

// The library is process-wide, as its callers expect; it exists between
// dlg_initialize and dlg_uninitialize.
std::unique_ptr<DclLibraryState>& DclLibrary()
{
    static std::unique_ptr<DclLibraryState> library;
    return library;
}

// Kept outside the library state, so a runner that has been set survives dlg_uninitialize and a
// later dlg_initialize.
ProgrammableDialogRunner& DclRunner()
{
    static ProgrammableDialogRunner runner;
    return runner;
}

// Also outside the library state. Only DclReport writes it, so a later success does not clear the
// message.
QString& DclLastError()
{
    static QString error;
    return error;
}

// A null text becomes an empty string, so callers may pass null for a key, name or attribute; the
// lookup that follows decides what that means.
QString DclText(const char16_t* text)
{
    return text == nullptr ? QString() : QString::fromUtf16(text);
}

ProgrammableDialog* DclDialog(intptr_t handle)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr)
        return nullptr;
    const auto found = library->dialogs.find(handle);
    return found == library->dialogs.end() ? nullptr : found->second.get();
}

// Writes owner even when the tile is not found, so callers test the tile: a tile that is not null
// implies an owner that is not null.
ProgrammableTile* DclTile(intptr_t dialog, const char16_t* key, ProgrammableDialog** owner = nullptr)
{
    ProgrammableDialog* found = DclDialog(dialog);
    if (owner != nullptr)
        *owner = found;
    return found == nullptr ? nullptr : found->Tile(DclText(key));
}

// A tile handle as actions receive it, checked against the live dialogs.
ProgrammableTile* DclTileByHandle(intptr_t tile)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr || tile == 0)
        return nullptr;
    // The number is only compared with the tiles of live dialogs and never used as a pointer
    // itself, so a handle kept after its dialog was freed gives null instead of a read of freed
    // memory.
    for (const auto& [handle, dialog] : library->dialogs)
        if (ProgrammableTile* found = dialog->TileByHandle(tile))
            return found;
    return nullptr;
}

ProgrammableDialog* DclOwnerOfTile(intptr_t tile)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr)
        return nullptr;
    for (const auto& [handle, dialog] : library->dialogs)
        if (dialog->TileByHandle(tile) != nullptr)
            return dialog.get();
    return nullptr;
}

// Copies a text into a caller's buffer of `size` characters, cut to fit.
int32_t DclWriteText(const QString& text, char16_t* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1)
        return OdRoadResult::kError;
    // One place is kept for the closing zero. With size 4, "Hello" is written as "Hel" plus the
    // zero, and the result is still kNormal, so the caller is not told of the cut.
    const int count = std::min<int>(text.size(), size - 1);
    std::copy_n(reinterpret_cast<const char16_t*>(text.utf16()), count, buffer);
    buffer[count] = 0;
    return OdRoadResult::kNormal;
}

void DclReport(const QString& message)
{
    DclLastError() = message;
    // The message is stored first because the services may be absent; it can then still be read
    // through ProgrammableDialogsLastError.
    if (CZrSystemServices* services = GetZrSystemServices())
        services->WriteLineToCommandWindow(CZrString(message), nullptr);
}

int32_t DclNewDialog(const char16_t* name, intptr_t definitions, intptr_t callback, bool narrow, bool positioned,
                     intptr_t x, intptr_t y, intptr_t* handle)
{
    DclLibraryState* library = DclLibrary().get();
    // Widgets need a QApplication, and Qt aborts the process when one is built without it. The
    // cast also turns away a program that has only a QCoreApplication.
    if (library == nullptr || handle == nullptr || qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return OdRoadResult::kError;
    const auto file = library->files.find(static_cast<int32_t>(definitions));
    // A value that does not fit 32 bits is refused, as the narrowed number could hit another file:
    // on a 64-bit platform 0x100000001 would narrow to 1.
    if (file == library->files.end() || definitions != static_cast<int32_t>(definitions))
        return OdRoadResult::kError;
    const DialogDefinition* definition = file->second.Find(DclText(name));
    if (definition == nullptr)
        return OdRoadResult::kError;
    // The number is taken only after all checks have passed, and the dialog gets it at
    // construction so that it knows its own handle.
    const intptr_t made = library->nextDialog++;
    auto dialog = std::make_unique<ProgrammableDialog>(made, *definition, callback, narrow);
    // A negative coordinate in either direction drops the whole position and leaves placement to
    // the window system.
    if (positioned && x >= 0 && y >= 0)
        dialog->move(static_cast<int>(x), static_cast<int>(y));
    library->dialogs.emplace(made, std::move(dialog));
    *handle = made;
    return OdRoadResult::kNormal;
}

// Ends a dialog: a running one returns from its start, which then frees it;
// one never started is freed at once.
void DclEndDialog(intptr_t handle, int status)
{
    ProgrammableDialog* dialog = DclDialog(handle);
    if (dialog == nullptr)
        return;
    // Finish comes before the running check because the erase below destroys the dialog. A running
    // one must stay in the map: its start call is still on the stack, and reads the status before
    // erasing it.
    dialog->Finish(status);
    if (!dialog->IsRunning())
        DclLibrary()->dialogs.erase(handle);
}

int32_t DclSetAction(intptr_t dialog, const char16_t* key, intptr_t callback, bool narrow)
{
    ProgrammableTile* tile = DclTile(dialog, key);
    if (tile == nullptr)
        return OdRoadResult::kError;
    // Replaces an earlier callback on the tile. The narrow flag belongs to the callback and must
    // change together with it.
    tile->action = callback;
    tile->narrowAction = narrow;
    return OdRoadResult::kNormal;
}

int32_t DclSetClientData(intptr_t dialog, const char16_t* key, intptr_t data)
{
    ProgrammableTile* tile = DclTile(dialog, key);
    if (tile == nullptr)
        return OdRoadResult::kError;
    tile->clientData = data;
    return OdRoadResult::kNormal;
}

// The image being drawn and its dialog, or null when none is started.
ProgrammableTile* DclImageBeingDrawn(ProgrammableDialog** owner)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr || !library->image)
        return nullptr;
    // Returns null as well when the drawing was started but its dialog has since been freed.
    return DclTile(library->image->dialog, reinterpret_cast<const char16_t*>(library->image->key.utf16()), owner);
}

} // namespace

int dlg_initialize()
{
    // A repeated call keeps the existing state with its files and dialogs. Calls are not counted,
    // so a single dlg_uninitialize ends the library.
    if (DclLibrary() == nullptr)
        DclLibrary() = std::make_unique<DclLibraryState>();
    return 0;
}

int dlg_uninitialize()
{
    // The state is moved out of the global first, so that anything called while the dialogs end
    // already finds no library. Dialogs that are not running are destroyed with this local on
    // return.
    std::unique_ptr<DclLibraryState> library = std::move(DclLibrary());
    if (library == nullptr)
        return 0;
    // A dialog still running ends and goes once its start has returned.
    for (auto& [handle, dialog] : library->dialogs) {
        if (dialog->IsRunning()) {
            dialog->Finish(0);
            // Ownership passes to Qt's event loop because the dialog's own start call is still
            // using it; destroying it here would pull the object from under that call.
            dialog.release()->deleteLater();
        }
    }
    return 0;
}

int32_t dlg_load_dialog(const char16_t* file, intptr_t definitionsOut)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr || definitionsOut == 0)
        return OdRoadResult::kError;
    const QString path = DclText(file);
    QFile input(path);
    if (path.isEmpty() || !input.open(QIODevice::ReadOnly)) {
        DclReport(QStringLiteral("Dialog definitions \"%1\" cannot be read.").arg(path));
        return OdRoadResult::kError;
    }
    // The size is tested before readAll so that a huge file is not pulled into memory. Exactly 4
    // MiB is still accepted.
    if (input.size() > kDclLargestDefinitionFile) {
        DclReport(QStringLiteral("Dialog definitions \"%1\" are too large to be a definition file.").arg(path));
        return OdRoadResult::kError;
    }
    DialogDefinitionFile definitions;
    QString error;
    if (!ParseDialogDefinitions(QString::fromUtf8(input.readAll()), path, definitions, error)) {
        DclReport(error);
        return OdRoadResult::kError;
    }
    // Numbered only after a successful parse, so a failed load uses up no number and leaves the
    // caller's output unwritten.
    const int32_t number = library->nextFile++;
    library->files.emplace(number, std::move(definitions));
    *reinterpret_cast<int32_t*>(definitionsOut) = number;
    return OdRoadResult::kNormal;
}

int32_t dlg_unload_dialog(intptr_t definitions)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr || definitions != static_cast<int32_t>(definitions))
        return OdRoadResult::kError;
    // Dialogs already made keep their widgets; only new ones need the file.
    return library->files.erase(static_cast<int32_t>(definitions)) == 1 ? OdRoadResult::kNormal : OdRoadResult::kError;
}

// The A and W variants both take UTF-16 names and differ only in the flag stored with the default
// callback. The -1 coordinates are not used, since positioned is false.
int32_t dlg_new_dialogA(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t* handle)
{
    return DclNewDialog(name, definitions, callback, true, false, -1, -1, handle);
}

int32_t dlg_new_dialogW(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t* handle)
{
    return DclNewDialog(name, definitions, callback, false, false, -1, -1, handle);
}

int32_t dlg_new_positioned_dialogA(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t x,
                                   intptr_t y, intptr_t* handle)
{
    return DclNewDialog(name, definitions, callback, true, true, x, y, handle);
}

int32_t dlg_new_positioned_dialogW(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t x,
                                   intptr_t y, intptr_t* handle)
{
    return DclNewDialog(name, definitions, callback, false, true, x, y, handle);
}

int32_t dlg_start_dialog(intptr_t handle, intptr_t statusOut)
{
    // Callbacks can end the library while the dialog runs, and the dialog may then be deleted; the
    // QPointer turns null in that case, where a plain pointer would dangle. Starting a dialog that
    // is already running is refused.
    QPointer<ProgrammableDialog> dialog = DclDialog(handle);
    if (dialog == nullptr || dialog->IsRunning())
        return OdRoadResult::kError;
    dialog->SetRunning(true);
    // A runner that has been set takes the place of exec and must return once the dialog is done,
    // as the status is read straight after it.
    if (DclRunner())
        DclRunner()(*dialog);
    else
        dialog->exec();
    if (dialog == nullptr)
        return OdRoadResult::kError;
    dialog->SetRunning(false);
    // Copied before the erase below destroys the dialog.
    const int status = dialog->Status();
    if (statusOut != 0)
        *reinterpret_cast<int32_t*>(statusOut) = status;
    // Looked up again because the library may have been ended while the dialog ran. After the
    // erase the handle is no longer valid, so a dialog can be started only once.
    if (DclLibraryState* library = DclLibrary().get())
        library->dialogs.erase(handle);
    return OdRoadResult::kNormal;
}

int32_t dlg_done_dialog(intptr_t handle, intptr_t status)
{
    if (DclDialog(handle) == nullptr)
        return OdRoadResult::kError;
    DclEndDialog(handle, static_cast<int>(status));
    return OdRoadResult::kNormal;
}

int32_t dlg_done_positioned_dialog(intptr_t handle, intptr_t status, intptr_t xOut, intptr_t yOut)
{
    ProgrammableDialog* dialog = DclDialog(handle);
    if (dialog == nullptr)
        return OdRoadResult::kError;
    // The position is read before the dialog is ended, since one that was never started is freed
    // by DclEndDialog. Either output address may be 0 to skip it.
    if (xOut != 0)
        *reinterpret_cast<int32_t*>(xOut) = dialog->pos().x();
    if (yOut != 0)
        *reinterpret_cast<int32_t*>(yOut) = dialog->pos().y();
    DclEndDialog(handle, static_cast<int>(status));
    return OdRoadResult::kNormal;
}

int32_t dlg_term_dialog()
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr)
        return OdRoadResult::kError;
    // The handles are copied first because DclEndDialog may erase from the map, which would
    // invalidate the iterator of a loop running over it.
    std::vector<intptr_t> handles;
    for (const auto& [handle, dialog] : library->dialogs)
        handles.push_back(handle);
    for (intptr_t handle : handles)
        DclEndDialog(handle, 0);
    library->list.reset();
    library->image.reset();
    return OdRoadResult::kNormal;
}

// Opens a list edit: 1 replaces items from index on, 2 appends and 3 replaces the whole list. The
// tile does not change until dlg_end_list, and a second start discards an unfinished edit.
int32_t dlg_start_list(intptr_t dialog, const char16_t* key, intptr_t operation, intptr_t index)
{
    ProgrammableTile* tile = DclTile(dialog, key);
    if (tile == nullptr || tile->kind != QLatin1String("list") || operation < 1 || operation > 3)
        return OdRoadResult::kError;
    // Only operation 1 uses the index, which must name an existing item; an empty list therefore
    // refuses it.
    if (operation == 1 && (index < 0 || index >= tile->items.size()))
        return OdRoadResult::kError;
    DclLibrary()->list = DclPendingList{
        dialog, DclText(key), static_cast<int>(operation), operation == 1 ? static_cast<int>(index) : 0, {}};
    return OdRoadResult::kNormal;
}

int32_t dlg_add_list(const char16_t* text)
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr || !library->list)
        return OdRoadResult::kError;
    library->list->added << DclText(text);
    return OdRoadResult::kNormal;
}

int32_t dlg_end_list()
{
    DclLibraryState* library = DclLibrary().get();
    if (library == nullptr || !library->list)
        return OdRoadResult::kError;
    const DclPendingList list = std::move(*library->list);
    // Moving from an optional leaves it engaged, so it is reset explicitly. Doing this before the
    // tile lookup closes the edit even when the dialog has gone.
    library->list.reset();
    ProgrammableDialog* dialog = nullptr;
    ProgrammableTile* tile = DclTile(list.dialog, reinterpret_cast<const char16_t*>(list.key.utf16()), &dialog);
    if (tile == nullptr)
        return OdRoadResult::kError;
    if (list.operation == 3)
        tile->items = list.added;
    else if (list.operation == 2)
        tile->items << list.added;
    else
        for (int i = 0; i < list.added.size(); ++i) {
            // Items past the old end are appended. With items a, b, c, index 2 and added x, y, x
            // replaces c, then 2 + 1 = 3 is no longer below the size 3 and y is appended, giving
            // a, b, x, y.
            if (list.index + i < tile->items.size())
                tile->items[list.index + i] = list.added[i];
            else
                tile->items << list.added[i];
        }
    dialog->ShowItems(*tile);
    return OdRoadResult::kNormal;
}

int32_t dlg_get_list_string(intptr_t dialog, const char16_t* key, char16_t* buffer, int32_t size, intptr_t index)
{
    ProgrammableTile* tile = DclTile(dialog, key);
    if (tile == nullptr || tile->kind != QLatin1String("list") || index < 0 || index >= tile->items.size())
        return OdRoadResult::kError;
    return DclWriteText(tile->items[static_cast<int>(index)], buffer, size);
}

int32_t dlg_get_attr(intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* buffer, int32_t size)
{
    ProgrammableDialog* owner = nullptr;
    ProgrammableTile* tile = DclTile(dialog, key, &owner);
    if (tile == nullptr)
        return OdRoadResult::kError;
    bool found = false;
    const QString value = owner->Attribute(*tile, DclText(attribute), &found);
    // The found flag separates an attribute that is missing, which is an error, from one whose
    // value is empty.
    return found ? DclWriteText(value, buffer, size) : OdRoadResult::kError;
}

int32_t dlg_get_attr_string(intptr_t tile, const char16_t* attribute, char16_t* buffer, int32_t size)
{
    ProgrammableTile* found = DclTileByHandle(tile);
    if (found == nullptr)
        return OdRoadResult::kError;
    bool given = false;
    // The owner cannot be null here: it is found by the same search that has just succeeded for
    // this handle.
    const QString value = DclOwnerOfTile(tile)->Attribute(*found, DclText(attribute), &given);
    return given ? DclWriteText(value, buffer, size) : OdRoadResult::kError;
}

int32_t dlg_get_tile(intptr_t dialog, const char16_t* key, char16_t* buffer, int32_t size)
{
    ProgrammableDialog* owner = nullptr;
    ProgrammableTile* tile = DclTile(dialog, key, &owner);
    if (tile == nullptr)
        return OdRoadResult::kError;
    return DclWriteText(owner->Value(*tile), buffer, size);
}

int32_t dlg_set_tile(intptr_t dialog, const char16_t* key, const char16_t* value)
{
    ProgrammableDialog* owner = nullptr;
    ProgrammableTile* tile = DclTile(dialog, key, &owner);
    if (tile == nullptr)
        return OdRoadResult::kError;
    return owner->SetValue(*tile, DclText(value)) ? OdRoadResult::kNormal : OdRoadResult::kError;
}

int32_t dlg_action_tileA(intptr_t dialog, const char16_t* key, intptr_t callback)
{
    return DclSetAction(dialog, key, callback, true);
}

int32_t dlg_action_tileW(intptr_t dialog, const char16_t* key, intptr_t callback)
{
    return DclSetAction(dialog, key, callback, false);
}

int32_t dlg_mode_tile(intptr_t dialog, const char16_t* key, intptr_t mode)
{
    ProgrammableDialog* owner = nullptr;
    ProgrammableTile* tile = DclTile(dialog, key, &owner);
    // The range is checked at full width, before the cast to int could turn a large value into a
    // valid mode.
    if (tile == nullptr || mode < 0 || mode > 4)
        return OdRoadResult::kError;
    return owner->SetMode(*tile, static_cast<int>(mode)) ? OdRoadResult::kNormal : OdRoadResult::kError;
}

int32_t dlg_dimensions_tile(intptr_t dialog, const char16_t* key, intptr_t widthOut, intptr_t heightOut)
{
    ProgrammableTile* tile = DclTile(dialog, key);
    if (tile == nullptr || widthOut == 0 || heightOut == 0 || tile->widget == nullptr)
        return OdRoadResult::kError;
    // A tile with an image reports the image's pixel size, which is the area drawing calls can
    // reach; other tiles report the size their widget asks for.
    const QSize size = tile->image.isNull() ? tile->widget->sizeHint() : tile->image.size();
    *reinterpret_cast<int32_t*>(widthOut) = size.width();
    *reinterpret_cast<int32_t*>(heightOut) = size.height();
    return OdRoadResult::kNormal;
}

int32_t dlg_start_image(intptr_t dialog, const char16_t* key)
{
    ProgrammableTile* tile = DclTile(dialog, key);
    if (tile == nullptr || tile->image.isNull())
        return OdRoadResult::kError;
    // Replaces a drawing already in progress without showing it; pixels painted so far stay in
    // that tile's image.
    DclLibrary()->image = DclPendingImage{dialog, DclText(key)};
    return OdRoadResult::kNormal;
}

int32_t dlg_fill_image(intptr_t x, intptr_t y, intptr_t width, intptr_t height, intptr_t colour)
{
    ProgrammableDialog* owner = nullptr;
    ProgrammableTile* tile = DclImageBeingDrawn(&owner);
    if (tile == nullptr || width < 0 || height < 0)
        return OdRoadResult::kError;
    // Values are limited before narrowing to int, which keeps the rectangle's sums within range,
    // and the result is cut to the image. On an image 100 wide, x = -10 with width 30 fills
    // columns 0 to 19.
    const QRect area =
        QRect(static_cast<int>(std::clamp<intptr_t>(x, -65536, 65536)),
              static_cast<int>(std::clamp<intptr_t>(y, -65536, 65536)),
              static_cast<int>(std::min<intptr_t>(width, 65536)), static_cast<int>(std::min<intptr_t>(height, 65536)))
            .intersected(tile->image.rect());
    QPainter painter(&tile->image);
    painter.fillRect(area, owner->ImageColour(colour));
    return OdRoadResult::kNormal;
}

int32_t dlg_slide_image(intptr_t, intptr_t, intptr_t, intptr_t, const char16_t*)
{
    return OdRoadResult::kError;
}

int32_t dlg_vector_image(intptr_t x1, intptr_t y1, intptr_t x2, intptr_t y2, intptr_t colour)
{
    ProgrammableDialog* owner = nullptr;
    ProgrammableTile* tile = DclImageBeingDrawn(&owner);
    if (tile == nullptr)
        return OdRoadResult::kError;
    const auto coordinate = [](intptr_t value) { return static_cast<int>(std::clamp<intptr_t>(value, -65536, 65536)); };
    // The painter lives only for this call, so none is still active on the image when
    // dlg_end_image shows it.
    QPainter painter(&tile->image);
    painter.setPen(owner->ImageColour(colour));
    painter.drawLine(coordinate(x1), coordinate(y1), coordinate(x2), coordinate(y2));
    return OdRoadResult::kNormal;
}

int32_t dlg_end_image()
{
    DclLibraryState* library = DclLibrary().get();
    ProgrammableDialog* owner = nullptr;
    // The tile must be found before the reset below, because the lookup reads the pending entry.
    ProgrammableTile* tile = DclImageBeingDrawn(&owner);
    if (library == nullptr || !library->image)
        return OdRoadResult::kError;
    // Cleared even when the tile has gone, so a failed end does not leave a drawing open.
    library->image.reset();
    if (tile == nullptr)
        return OdRoadResult::kError;
    owner->ShowImage(*tile);
    return OdRoadResult::kNormal;
}

int32_t dlg_client_data_tileA(intptr_t dialog, const char16_t* key, intptr_t data)
{
    return DclSetClientData(dialog, key, data);
}

int32_t dlg_client_data_tileW(intptr_t dialog, const char16_t* key, intptr_t data)
{
    return DclSetClientData(dialog, key, data);
}

int32_t dlg_get_tile_key(intptr_t tile, char16_t* buffer, int32_t size)
{
    ProgrammableTile* found = DclTileByHandle(tile);
    return found == nullptr ? OdRoadResult::kError : DclWriteText(found->key, buffer, size);
}

const ZrDclExports& ZRDCLExportTable()
{
    // Filled by position, so the order must match the members of ZrDclExports. Several neighbours,
    // such as the A and W variants, share a signature, and swapping them would still compile.
    static const ZrDclExports table = {
        dlg_initialize,
        dlg_uninitialize,
        dlg_new_dialogA,
        dlg_new_dialogW,
        dlg_load_dialog,
        dlg_unload_dialog,
        dlg_start_dialog,
        dlg_done_dialog,
        dlg_new_positioned_dialogA,
        dlg_new_positioned_dialogW,
        dlg_done_positioned_dialog,
        dlg_term_dialog,
        dlg_start_list,
        dlg_add_list,
        dlg_get_list_string,
        dlg_end_list,
        dlg_get_attr,
        dlg_get_attr_string,
        dlg_get_tile,
        dlg_set_tile,
        dlg_action_tileA,
        dlg_action_tileW,
        dlg_mode_tile,
        dlg_dimensions_tile,
        dlg_start_image,
        dlg_fill_image,
        dlg_slide_image,
        dlg_vector_image,
        dlg_end_image,
        dlg_client_data_tileA,
        dlg_client_data_tileW,
        dlg_get_tile_key,
    };
    return table;
}

void SetProgrammableDialogRunner(ProgrammableDialogRunner runner)
{
    // Takes effect at the next start; an empty runner brings back the dialog's own exec.
    DclRunner() = std::move(runner);
}

QString ProgrammableDialogsLastError()
{
    return DclLastError();
}

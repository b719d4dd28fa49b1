#pragma once

#include "platform/kernel/ZrDclExports.h"

#include <QString>

#include <cstdint>
#include <functional>

class QDialog;

// The programmable-dialog library: dialog definitions read from files in the
// program's own language (docs/dialog-definitions.md), dialogs made from them
// as widgets and run modally, and the tiles' values, modes, actions, client
// data, lists and images. Results are kNormal when done and kError when refused.
// The library is process-wide and answers only between dlg_initialize and
// dlg_uninitialize.

// What an action receives. `value` is the tile's value as wide text, or as
// 8-bit text of the locale when the action (or the dialog's default action)
// was given through a narrow form. Valid only during the call.
struct dlg_callback_packet
{
    intptr_t dialog;
    intptr_t tile;
    const void* value;
    intptr_t client_data;
    int32_t reason; // 1 chosen, 2 edit box left, 3 slider being dragged, 4 double-clicked
    int32_t x;      // image tiles: the point clicked; -1 otherwise
    int32_t y;
};
using dlg_callback = void (*)(const dlg_callback_packet* packet);

// Both give 0; uninitialising ends every dialog and forgets every file.
int dlg_initialize();
int dlg_uninitialize();
// `definitionsOut` points to an int32_t that receives the file's number.
int32_t dlg_load_dialog(const char16_t* file, intptr_t definitionsOut);
int32_t dlg_unload_dialog(intptr_t definitions);
// `callback` is the dialog's default action (a dlg_callback or 0).
int32_t dlg_new_dialogA(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t* handle);
int32_t dlg_new_dialogW(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t* handle);
int32_t dlg_new_positioned_dialogA(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t x,
                                   intptr_t y, intptr_t* handle);
int32_t dlg_new_positioned_dialogW(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t x,
                                   intptr_t y, intptr_t* handle);
// Runs the dialog modally; `statusOut` (an int32_t* or 0) receives the status
// it was ended with. The dialog is gone afterwards.
int32_t dlg_start_dialog(intptr_t dialog, intptr_t statusOut);
int32_t dlg_done_dialog(intptr_t dialog, intptr_t status);
// `xOut` and `yOut` (int32_t* or 0) receive the dialog's place on the screen.
int32_t dlg_done_positioned_dialog(intptr_t dialog, intptr_t status, intptr_t xOut, intptr_t yOut);
int32_t dlg_term_dialog();
// Operation 1 changes items from `index` on, 2 appends, 3 starts a new list.
int32_t dlg_start_list(intptr_t dialog, const char16_t* key, intptr_t operation, intptr_t index);
int32_t dlg_add_list(const char16_t* text);
int32_t dlg_get_list_string(intptr_t dialog, const char16_t* key, char16_t* buffer, int32_t size, intptr_t index);
int32_t dlg_end_list();
int32_t dlg_get_attr(intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* buffer, int32_t size);
int32_t dlg_get_attr_string(intptr_t tile, const char16_t* attribute, char16_t* buffer, int32_t size);
int32_t dlg_get_tile(intptr_t dialog, const char16_t* key, char16_t* buffer, int32_t size);
int32_t dlg_set_tile(intptr_t dialog, const char16_t* key, const char16_t* value);
int32_t dlg_action_tileA(intptr_t dialog, const char16_t* key, intptr_t callback);
int32_t dlg_action_tileW(intptr_t dialog, const char16_t* key, intptr_t callback);
int32_t dlg_mode_tile(intptr_t dialog, const char16_t* key, intptr_t mode);
// `widthOut` and `heightOut` point to int32_t.
int32_t dlg_dimensions_tile(intptr_t dialog, const char16_t* key, intptr_t widthOut, intptr_t heightOut);
int32_t dlg_start_image(intptr_t dialog, const char16_t* key);
int32_t dlg_fill_image(intptr_t x, intptr_t y, intptr_t width, intptr_t height, intptr_t colour);
// Slides are a format this program does not read: always kError.
int32_t dlg_slide_image(intptr_t x, intptr_t y, intptr_t width, intptr_t height, const char16_t* slide);
int32_t dlg_vector_image(intptr_t x1, intptr_t y1, intptr_t x2, intptr_t y2, intptr_t colour);
int32_t dlg_end_image();
int32_t dlg_client_data_tileA(intptr_t dialog, const char16_t* key, intptr_t data);
int32_t dlg_client_data_tileW(intptr_t dialog, const char16_t* key, intptr_t data);
int32_t dlg_get_tile_key(intptr_t tile, char16_t* buffer, int32_t size);

// Every export above, for the add-on interface.
const ZrDclExports& ZRDCLExportTable();

// Runs a started dialog until it ends. The default shows it modally; tests
// set one that works the widgets instead of a user.
using ProgrammableDialogRunner = std::function<void(QDialog& dialog)>;
void SetProgrammableDialogRunner(ProgrammableDialogRunner runner);
// The message of the last definition file that could not be loaded.
QString ProgrammableDialogsLastError();

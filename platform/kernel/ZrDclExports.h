/*
 * Plain function pointers for a dialog library, so calling code needs only this header and reaches
 * whatever implementation the pointers were set to. Each entry returns an integer and passes
 * further results through a sized buffer, a typed handle pointer or an address carried as
 * intptr_t. Nothing here fills the table or checks it, so its pointers must be set before a call
 * goes through them.
 */
#pragma once

#include <cstdint>

// The programmable-dialog library's exports as one table. The add-on
// interface calls them through it, so the headless libraries never link the
// widgets that the library draws with; the program hands the table over.
// Texts are wide; a value argument keeps the meaning the library gives it.
struct ZrDclExports
{
    // No member has a default value: `ZrDclExports t;` inside a function leaves the pointers
    // indeterminate, while `ZrDclExports t{};` makes them null and so testable.
    int (*initialize)();
    int (*uninitialize)();
    // The A and W entries have the same signature, with char16_t text in both, so exchanging them
    // while filling the table still compiles.
    int32_t (*new_dialogA)(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t* handle);
    int32_t (*new_dialogW)(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t* handle);
    // The out address is a plain integer, unlike the typed `handle` above, so the compiler cannot
    // check what it points to.
    int32_t (*load_dialog)(const char16_t* file, intptr_t definitionsOut);
    int32_t (*unload_dialog)(intptr_t definitions);
    int32_t (*start_dialog)(intptr_t dialog, intptr_t statusOut);
    int32_t (*done_dialog)(intptr_t dialog, intptr_t status);
    int32_t (*new_positioned_dialogA)(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t x,
                                      intptr_t y, intptr_t* handle);
    int32_t (*new_positioned_dialogW)(const char16_t* name, intptr_t definitions, intptr_t callback, intptr_t x,
                                      intptr_t y, intptr_t* handle);
    int32_t (*done_positioned_dialog)(intptr_t dialog, intptr_t status, intptr_t xOut, intptr_t yOut);
    int32_t (*term_dialog)();
    int32_t (*start_list)(intptr_t dialog, const char16_t* key, intptr_t operation, intptr_t index);
    int32_t (*add_list)(const char16_t* text);
    int32_t (*get_list_string)(intptr_t dialog, const char16_t* key, char16_t* buffer, int32_t size, intptr_t index);
    int32_t (*end_list)();
    int32_t (*get_attr)(intptr_t dialog, const char16_t* key, const char16_t* attribute, char16_t* buffer,
                        int32_t size);
    // Starts from a tile value alone, where get_attr takes a dialog and a key.
    int32_t (*get_attr_string)(intptr_t tile, const char16_t* attribute, char16_t* buffer, int32_t size);
    int32_t (*get_tile)(intptr_t dialog, const char16_t* key, char16_t* buffer, int32_t size);
    int32_t (*set_tile)(intptr_t dialog, const char16_t* key, const char16_t* value);
    int32_t (*action_tileA)(intptr_t dialog, const char16_t* key, intptr_t callback);
    int32_t (*action_tileW)(intptr_t dialog, const char16_t* key, intptr_t callback);
    int32_t (*mode_tile)(intptr_t dialog, const char16_t* key, intptr_t mode);
    int32_t (*dimensions_tile)(intptr_t dialog, const char16_t* key, intptr_t widthOut, intptr_t heightOut);
    int32_t (*start_image)(intptr_t dialog, const char16_t* key);
    int32_t (*fill_image)(intptr_t x, intptr_t y, intptr_t width, intptr_t height, intptr_t colour);
    int32_t (*slide_image)(intptr_t x, intptr_t y, intptr_t width, intptr_t height, const char16_t* slide);
    int32_t (*vector_image)(intptr_t x1, intptr_t y1, intptr_t x2, intptr_t y2, intptr_t colour);
    int32_t (*end_image)();
    int32_t (*client_data_tileA)(intptr_t dialog, const char16_t* key, intptr_t data);
    int32_t (*client_data_tileW)(intptr_t dialog, const char16_t* key, intptr_t data);
    int32_t (*get_tile_key)(intptr_t tile, char16_t* buffer, int32_t size);
};

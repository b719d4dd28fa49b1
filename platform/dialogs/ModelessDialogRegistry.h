#pragma once

#include <cstdint>

// Add-on dialogs that stay open beside the drawing. An add-on registers each
// such window by its native handle (`WId`); while any is registered, an event
// filter on the application looks at keyboard events first and offers them to
// the registered dialog they are meant for. Qt already gives a dialog its
// keyboard navigation, so offering never takes an event away from the loop.
// One registry for the whole process, ordered by handle value.
//
// The two operations answer COM-style codes: 0 for success.
constexpr int32_t kModelessDialogUnexpected = static_cast<int32_t>(0x8000FFFFu); // no filter can be installed
constexpr int32_t kModelessDialogInvalidArgument = static_cast<int32_t>(0x80070057u);

// Registers the window (once); the first registration installs the filter.
// A handle that names no window of this process is refused.
int32_t AddModelessDialogWindow(std::intptr_t handle, std::intptr_t instance);
// Takes the window out; the last one out removes the filter.
int32_t RemoveModelessDialogWindow(std::intptr_t handle);

// How often the filter has been installed during the run, and whether it is now.
int ModelessDialogFilterInstallations();
bool IsModelessDialogFilterInstalled();
// How many keyboard events a registered dialog was offered.
int ModelessDialogKeysOffered();

#pragma once

#include <cstdint>

// The notices the shell sends to every loaded add-on library through the
// add-on interface's NotifyAddOns (with a text) or NotifyAddOnsShort (with a
// 16-bit value). The numbers are what the libraries receive: they never change.
namespace AddOnNotice {
enum Code : std::int32_t
{
    kNewDrawing = 1,                // text: the new drawing's file name
    kOpenBegins = 2,                // text: the path given to the open
    kDrawingOpened = 3,             // text: the opened drawing's file name
    kSaveBegins = 4,                // text: the intended file name
    kSaveCompleted = 5,             // text: the actual file name
    kDocumentClosing = 6,           // text: the drawing's file name
    kDocumentClosed = 7,            // text: the file name the notice carries
    kObjectAppended = 9,            // no text
    kCommandStarts = 10,            // text: the command's global name
    kCommandEnded = 11,             // short: kDone completed, kCancel cancelled, kError failed
    kPickFirstSet = 12,             // short: 1
    kAttachBegins = 15,             // text: the file name being attached
    kAttachEnded = 16,              // text: empty
    kSelectionCallbackRemoved = 19, // short: 0
};
} // namespace AddOnNotice

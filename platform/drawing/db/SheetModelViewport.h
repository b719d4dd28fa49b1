#pragma once

#include "platform/drawing/OdDbObjectId.h"

class OdDbDatabase;

// Model space worked in through a floating viewport of the current sheet.
// While one is chosen the drawing's active block is model space although the
// sheet stays current and shown; otherwise the sheet's paper is worked in.
// Making another layout current goes back to the paper. Every change of the
// choice is recorded for undo.

// The chosen viewport; null while the paper is worked in, and also when the
// chosen one was erased or no longer lies on the current sheet.
OdDbObjectId SheetModelViewportId(const OdDbDatabase* database);
// Chooses `viewport` (null: the paper) and sets CVPORT to its number (1 for
// the paper). False, and nothing changes, when the current layout is not a
// sheet or `viewport` is not one of its floating viewports.
bool SetSheetModelViewport(OdDbDatabase* database, OdDbObjectId viewport);
// Drops the choice without touching CVPORT (another layout became current).
void ForgetSheetModelViewport(OdDbDatabase* database);
// The database's undo record of a change of the choice: the platform opcode
// and, after it, the viewport chosen before.
constexpr int kSheetModelViewportUndoOpcode = 0x0006;
// Undo and redo: puts back a recorded choice (CVPORT has its own record).
void RestoreSheetModelViewport(OdDbDatabase* database, OdDbObjectId viewport);
// Setting CVPORT on a sheet: 1 goes back to the paper, the number of one of
// its floating viewports works in model space through that viewport. False
// (nothing changes) when the current layout is no sheet or has no viewport
// of that number; the caller then keeps the plain value.
bool SwitchSheetViewport(OdDbDatabase* database, int number);

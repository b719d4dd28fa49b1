#pragma once

class OdEdCommandStack;

// The sheet and space commands the drawing windows send: "SHEET_CONTROL"
// (_NEW, _TEMPLATE, _DELETE, _ACTIVATE, _RENAME, _TABORDER, _COPY over the
// layout manager), "TILEMODE" and "-INSERTBLOCK" of a DXF drawing.
void RegisterSheetCommands(OdEdCommandStack* stack);
void UnregisterSheetCommands(OdEdCommandStack* stack);

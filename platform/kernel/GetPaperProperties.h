#pragma once

#include "platform/drawing/OdArray.h"
#include "platform/drawing/OdGePoint3d.h"

class OdDbLayout;

// The paper of a layout as its plot settings give it, in paper units.
// `sheet` receives the sheet's four corners counter-clockwise from the
// lower-left: element 0 is the lower-left corner (the layout's PLIMMIN) and
// element 2 the upper-right one (PLIMMAX). `printable` receives the corners
// of the printable area in the same order, or stays empty while the layout
// names no margins. Both lists are emptied first.
void GetPaperProperties(const OdDbLayout& layout, OdArray<OdGePoint3d>& sheet, OdArray<OdGePoint3d>& printable);

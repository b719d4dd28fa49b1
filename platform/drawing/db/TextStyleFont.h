#pragma once

#include "platform/drawing/OdTtfDescriptor.h"

class OdDbTextStyleTableRecord;

// The TrueType face a text style means: its font file and, when the style
// names one, the typeface with its bold and italic flags, character set and
// pitch (kept as the "ACAD" application's extended data of the style, as
// drawings file them). A face of a font collection is chosen by that
// typeface.
OdTtfDescriptor TextStyleTtfDescriptor(const OdDbTextStyleTableRecord& style);

#pragma once

#include "platform/drawing/OdString.h"

#include <cstdint>
#include <vector>

class OdDbLinetypeTableRecord;

// A text or shape a linetype's pattern places at the end of one of its
// dashes, as a drawing files it: the dash's index, the element flags (1 the
// rotation is absolute, 2 a text, 4 a shape), the shape's number, the text
// style (or shape file) by handle, the scale, the rotation in radians, the
// offsets along and across the line in pattern units, and the text.
struct LinetypeInscription
{
    int dash = 0;
    int flags = 0;
    int shape = 0;
    std::uint64_t styleHandle = 0;
    double scale = 1.0;
    double rotation = 0.0;
    double offsetX = 0.0, offsetY = 0.0;
    OdString text;
    bool IsText() const { return (flags & 2) != 0; }
    bool IsAbsolute() const { return (flags & 1) != 0; }
};

// The texts and shapes of `linetype`'s pattern; none for a plain pattern.
std::vector<LinetypeInscription> LinetypeInscriptions(const OdDbLinetypeTableRecord& linetype);

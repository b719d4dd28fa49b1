#pragma once

#include "platform/drawing/db/OdDbDxfFiler.h"

#include <cstdint>

// Groups whose value defaults to zero are left out while they hold it: a
// reader takes a missing group for zero, so writing one would add nothing.
inline void wrDoubleUnlessZero(OdDbDxfFiler* filer, int groupCode, double value)
{
    if (value != 0.0)
        filer->wrDouble(groupCode, value);
}

inline void wrInt16UnlessZero(OdDbDxfFiler* filer, int groupCode, std::int16_t value)
{
    if (value != 0)
        filer->wrInt16(groupCode, value);
}

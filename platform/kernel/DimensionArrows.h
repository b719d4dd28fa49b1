#pragma once

#include "platform/drawing/OdDbObjectId.h"

class OdDbDimension;

// The arrowheads of a dimension. A dimension draws the arrow of its style
// unless it carries its own: drawing files keep a dimension's own values in
// its "ACAD" extended data, a "DSTYLE" list of variable numbers and values,
// so other programs read them there too.
namespace DimensionArrows {

// The block drawn as the first (1) or second (2) arrow, the dimension's own
// choice before its style's; null for the standard closed filled arrow.
OdDbObjectId Block(const OdDbDimension& dimension, int which);

// Makes `block` (null: closed filled) the dimension's own first or second
// arrow. The other arrow keeps what it showed. False when the extended data
// cannot be written.
bool SetBlock(OdDbDimension& dimension, int which, OdDbObjectId block);

} // namespace DimensionArrows

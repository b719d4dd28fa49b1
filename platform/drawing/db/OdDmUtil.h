#pragma once

#include "platform/drawing/OdDbObjectId.h"
#include "platform/drawing/OdString.h"

// Small helpers of the dimension styles.
namespace OdDmUtil {
// The name of an arrow block; empty for none (the default closed arrow).
OdString arrowName(OdDbObjectId blockId);
// The single fit value older readers know, from DIMATFIT and DIMTMOVE: text
// moved with a leader 4, moved freely 5, otherwise the arrow fit (0-3).
int dimfit(int dimatfit, int dimtmove);
} // namespace OdDmUtil

/*
 * Registers OdDbRay under OdDbCurve, not its direct C++ base OdDbEndlessLine.
 */
#include "platform/drawing/db/OdDbRay.h"

#include "platform/drawing/OdRxClass.h"

ODDB_DEFINE_MEMBERS(OdDbRay, OdDbCurve, "RAY")

/*
 * Registers OdDbXline with the runtime class system under the name XLINE.
 */
#include "platform/drawing/db/OdDbXline.h"

#include "platform/drawing/OdRxClass.h"

ODDB_DEFINE_MEMBERS(OdDbXline, OdDbCurve, "XLINE")

/*
 * Defines the runtime class members of the abstract dimension extension, without a constructor.
 */
#include "platform/drawing/db/OdDbDimensionRecomputePE.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDimensionRecomputePE, OdRxObject)

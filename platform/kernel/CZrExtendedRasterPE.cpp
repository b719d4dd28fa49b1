/*
 * Defines the runtime class members of an abstract raster image extension.
 */
#include "platform/kernel/CZrExtendedRasterPE.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CZrExtendedRasterPE, OdRxObject)

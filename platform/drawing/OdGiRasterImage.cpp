/*
 * Expands the member-defining macro for two raster classes, naming each parent.
 */
#include "platform/drawing/OdGiRasterImage.h"

#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxRasterServices.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGiRasterImage, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdRxRasterServices, OdRxModule)

/*
 * Expands the member-defining macro for OdGsDevice, with OdRxObject as parent.
 */
#include "platform/drawing/OdGsDevice.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdGsDevice, OdRxObject)

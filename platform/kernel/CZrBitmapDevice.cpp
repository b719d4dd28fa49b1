/*
 * Supplies the run-time class members that CZrBitmapDevice declares, under OdGsDevice.
 */
#include "platform/kernel/CZrBitmapDevice.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CZrBitmapDevice, OdGsDevice)

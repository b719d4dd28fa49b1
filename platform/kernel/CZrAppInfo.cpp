/*
 * Supplies the run-time class members that CZrAppInfo declares, under OdRxObject.
 */
#include "platform/kernel/CZrAppInfo.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CZrAppInfo, OdRxObject)

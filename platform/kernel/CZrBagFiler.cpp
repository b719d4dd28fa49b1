/*
 * Supplies the run-time class members that CZrBagFiler declares, under OdDbDxfFiler.
 */
#include "platform/kernel/CZrBagFiler.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(CZrBagFiler, OdDbDxfFiler)

/*
 * Defines the class members of OdCrypt, with OdRxObject as its parent.
 */
#include "platform/drawing/OdCrypt.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdCrypt, OdRxObject)

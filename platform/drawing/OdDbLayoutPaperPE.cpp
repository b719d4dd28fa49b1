/*
 * Defines the run-time class members of an abstract extension, hence without construction.
 */
#include "platform/drawing/OdDbLayoutPaperPE.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutPaperPE, OdRxObject)

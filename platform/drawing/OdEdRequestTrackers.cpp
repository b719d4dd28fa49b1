/*
 * Supplies the run-time class members that OdEdPreviewView declares in its header.
 */
#include "platform/drawing/OdEdRequestTrackers.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdEdPreviewView, OdRxObject)

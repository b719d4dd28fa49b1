#include "platform/drawing/OdSysVarInfo.h"

#include "platform/drawing/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdSysVarInfo, OdRxObject)

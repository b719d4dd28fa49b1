#include "platform/drawing/db/OdDbRay.h"

#include "platform/drawing/OdRxClass.h"

ODDB_DEFINE_MEMBERS(OdDbRay, OdDbEntity, "RAY")

#include "platform/drawing/db/OdDbSequenceEnd.h"

#include "platform/drawing/OdRxClass.h"

ODDB_DEFINE_MEMBERS(OdDbSequenceEnd, OdDbEntity, "SEQEND")

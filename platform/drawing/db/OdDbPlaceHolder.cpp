/*
 * Registers the class as a direct child of OdDbObject named "ACDBPLACEHOLDER".
 */
#include "platform/drawing/db/OdDbPlaceHolder.h"

#include "platform/drawing/OdRxClass.h"

ODDB_DEFINE_MEMBERS(OdDbPlaceHolder, OdDbObject, "ACDBPLACEHOLDER")

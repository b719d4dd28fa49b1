#pragma once

#include "platform/drawing/db/OdDbObject.h"

// An object with no data of its own; dictionaries use it as the target of
// an entry that must exist ("Normal" among the plot style names).
class OdDbPlaceHolder : public OdDbObject
{
    ODDB_DECLARE_MEMBERS(OdDbPlaceHolder);
};
using OdDbPlaceHolderPtr = OdSmartPtr<OdDbPlaceHolder>;

#pragma once

#include "platform/drawing/db/OdDbEntity.h"

// Closes the sub-entities of a complex entity (SEQEND); it has no data of
// its own.
class OdDbSequenceEnd : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbSequenceEnd);

public:
    OdDbSequenceEnd() = default;
};
using OdDbSequenceEndPtr = OdSmartPtr<OdDbSequenceEnd>;

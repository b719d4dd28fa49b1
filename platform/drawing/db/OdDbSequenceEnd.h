#pragma once

#include "platform/drawing/db/OdDbEntity.h"

// Closes the sub-entities of a complex entity (SEQEND); it has no data of
// its own.
class OdDbSequenceEnd : public OdDbEntity
{
    ODDB_DECLARE_MEMBERS(OdDbSequenceEnd);

public:
    OdDbSequenceEnd() = default;

    // A data list names the complex entity the sequence closes (group -2),
    // where routines walking attributes or vertices find their way back.
    void dxfOutFields(OdDbDxfFiler* filer) const override;
    bool dxfInField(OdDbDxfFiler* filer, int code, const OdString& subclass) override;
};
using OdDbSequenceEndPtr = OdSmartPtr<OdDbSequenceEnd>;

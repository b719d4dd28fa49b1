#pragma once

#include "platform/drawing/db/OdDbTaggedText.h"

// The value of one attribute of a block reference (ATTRIB): a text with a
// tag, owned by the reference and filed right after it.
class OdDbAttribute : public OdDbTaggedText
{
    ODDB_DECLARE_MEMBERS(OdDbAttribute);

public:
    OdDbAttribute() = default;

    void dxfOutFields(OdDbDxfFiler* filer) const override;
};
using OdDbAttributePtr = OdSmartPtr<OdDbAttribute>;

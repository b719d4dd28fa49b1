#pragma once

#include "platform/drawing/db/OdDbDxfFiler.h"
#include "platform/kernel/HrtResBuf.h"

// A DXF filer over a chain of add-on result buffers: an object written into
// it leaves one record per group, and reads itself back from one.
class CZrBagFiler : public OdDbDxfFiler
{
    ODRX_DECLARE_MEMBERS(CZrBagFiler);

public:
    // The first record of the chain written or read.
    virtual hrt_resbufW* resultChain() const = 0;
    // Preparation, so that whoever creates a filer by its class name can set
    // it up: drawing version reported to the object, database, the chain to
    // read (null to write); records come from the add-on allocator.
    virtual void Init(OdDbDatabase* database, int version, hrt_resbufW* chain) = 0;
    virtual void SetIncludeDefaults(bool include) = 0;
};
using CZrBagFilerPtr = OdSmartPtr<CZrBagFiler>;

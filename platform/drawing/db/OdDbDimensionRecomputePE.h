#pragma once

#include "platform/drawing/OdRxObject.h"

class OdDbDimension;

// Protocol extension of the dimension class through which the host measures
// a dimension again and draws its picture anew, once an edit has moved its
// points (a stretch, a scale, a rotation). The dimension asks for it on
// itself (queryX with this class); with none attached it carries its old
// picture along unchanged, as a reader that cannot measure would.
class OdDbDimensionRecomputePE : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdDbDimensionRecomputePE);

public:
    // Files the dimension's new measurement and text position and fills its
    // picture block, which the dimension owns alone, anew. The dimension is
    // open for write. False leaves the dimension and its block as they were.
    virtual bool recomputeDimBlock(OdDbDimension* dimension) = 0;
};
using OdDbDimensionRecomputePEPtr = OdSmartPtr<OdDbDimensionRecomputePE>;

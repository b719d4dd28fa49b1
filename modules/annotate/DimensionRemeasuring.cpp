#include "modules/annotate/DimensionRemeasuring.h"

#include "modules/annotate/DimensionMaker.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxObjectImpl.h"
#include "platform/drawing/db/OdDbDimension.h"
#include "platform/drawing/db/OdDbDimensionRecomputePE.h"

namespace {

class DimensionRemeasuring : public OdDbDimensionRecomputePE
{
public:
    bool recomputeDimBlock(OdDbDimension* dimension) override
    {
        if (!dimension)
            return false;
        try {
            return RemakeDimension(*dimension);
        } catch (const OdError&) {
            // A dimension whose picture cannot be made keeps the old one.
            return false;
        }
    }
};

} // namespace

OdRxObjectPtr AttachDimensionRemeasuring()
{
    OdRxObjectPtr extension = OdRxObjectImpl<DimensionRemeasuring>::createObject();
    OdDbDimension::desc()->addX(OdDbDimensionRecomputePE::desc(), extension.get());
    return extension;
}

void DetachDimensionRemeasuring(OdRxObject* extension)
{
    OdRxClass* dimensionClass = OdDbDimension::desc();
    if (extension && dimensionClass->getX(OdDbDimensionRecomputePE::desc()).get() == extension)
        dimensionClass->delX(OdDbDimensionRecomputePE::desc());
}

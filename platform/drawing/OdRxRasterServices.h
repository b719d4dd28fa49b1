#pragma once

#include "platform/drawing/OdGiRasterImage.h"
#include "platform/drawing/OdRxModule.h"

class OdStreamBuf;

// The raster-services module ("RxRasterServices"): makes raster images from
// streams holding an image file. Without a stream it answers a fresh, empty
// image that the program fills itself.
class OdRxRasterServices : public OdRxModule
{
    ODRX_DECLARE_MEMBERS(OdRxRasterServices);

public:
    // Null when the stream holds no image this module can read.
    virtual OdGiRasterImagePtr loadRasterImage(OdStreamBuf* stream) = 0;
};
using OdRxRasterServicesPtr = OdSmartPtr<OdRxRasterServices>;

#pragma once

#include "platform/drawing/OdBinaryData.h"
#include "platform/drawing/OdGiRasterImage.h"
#include "platform/drawing/OdRxObject.h"

#include <cstdint>
#include <vector>

class QImage;

// The kernel's extension of the raster images the raster services make: the
// program fills an image from a painted picture or from a block of pixels.
class CZrExtendedRasterPE : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(CZrExtendedRasterPE);

public:
    // Sizes the image; `palette` (0xAARRGGBB entries) may be empty.
    virtual void Setup(OdGiRasterImage* image, int width, int height, int bitsPerPixel,
                       const std::vector<std::uint32_t>& palette) = 0;
    virtual void LoadPicture(OdGiRasterImage* image, const QImage& picture) = 0;
    // `pixels` holds width × height pixels of bitsPerPixel / 8 bytes (blue,
    // green, red, alpha for 32), bottom row first, rows without padding.
    // False when the block is too short for that size.
    virtual bool SetPixels(OdGiRasterImage* image, const OdBinaryData& pixels, int width, int height,
                           int bitsPerPixel) = 0;
};
using CZrExtendedRasterPEPtr = OdSmartPtr<CZrExtendedRasterPE>;

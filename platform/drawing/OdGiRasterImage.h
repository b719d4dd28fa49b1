#pragma once

#include "platform/drawing/OdRxObject.h"
#include "platform/drawing/OdSmartPtr.h"

#include <cstdint>

// A raster image as the platform hands it around: its size, its colour depth
// and its pixels. Row 0 is the top row.
class OdGiRasterImage : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdGiRasterImage);

public:
    virtual std::uint32_t pixelWidth() const = 0;
    virtual std::uint32_t pixelHeight() const = 0;
    virtual std::uint32_t colorDepth() const = 0;
    // The pixel as 0xAARRGGBB; 0 outside the image.
    virtual std::uint32_t pixelAt(std::uint32_t x, std::uint32_t y) const = 0;
};
using OdGiRasterImagePtr = OdSmartPtr<OdGiRasterImage>;

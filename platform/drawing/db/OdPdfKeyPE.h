#pragma once

#include "platform/drawing/OdBinaryData.h"
#include "platform/drawing/OdGiRasterImage.h"
#include "platform/drawing/OdRxObject.h"

#include <array>
#include <cstdint>

// What the PDF underlay module asks of the application once it has rendered
// a page: turn the page's pixels into a raster image. Attached as a protocol
// extension of OdDbPdfDefinition.
class OdPdfKeyPE : public OdRxObject
{
    ODRX_DECLARE_MEMBERS(OdPdfKeyPE);

public:
    // Contrast (0-100), fade, monochrome (non-zero on), adjust for the
    // background (non-zero on).
    using Parameters = std::array<std::uint8_t, 4>;

    // The version of the key's conversion the module talks to.
    virtual int keyVersion() const = 0;
    // `pixels` holds the page as rows of blue, green, red bytes, each row padded
    // to four bytes, bottom row first; `background` has red in its low byte.
    // The result goes to `image`.
    virtual int ConvertPageBitmap(OdBinaryData& pixels, int width, int height, std::uint32_t background,
                                  OdGiRasterImagePtr& image, const Parameters& parameters) = 0;
};
using OdPdfKeyPEPtr = OdSmartPtr<OdPdfKeyPE>;

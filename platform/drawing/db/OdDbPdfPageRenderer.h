#pragma once

#include "platform/drawing/OdGiRasterImage.h"
#include "platform/drawing/OdString.h"
#include "platform/drawing/db/OdPdfKeyPE.h"

#include <cstdint>

class OdDbPdfDefinition;

// What the PDF underlay module offers while it is loaded: a page's size and
// the page rendered and keyed (through the OdPdfKeyPE extension of the PDF
// definition class) into a raster image. Without the module, underlays have
// no size and show nothing.
class OdDbPdfPageRenderer
{
public:
    virtual ~OdDbPdfPageRenderer() = default;
    // The definition's page in inches; false when its file or page cannot be read.
    virtual bool pageSize(const OdDbPdfDefinition& definition, double& width, double& height) = 0;
    // The page `width` × `height` pixels, keyed for the background (red in the
    // low byte) with the underlay's parameters; null when it cannot be made.
    virtual OdGiRasterImagePtr renderPage(const OdDbPdfDefinition& definition, int width, int height,
                                          std::uint32_t background, const OdPdfKeyPE::Parameters& parameters) = 0;
};

// The module's renderer, null while it is not loaded. The module owns it.
void odSetPdfPageRenderer(OdDbPdfPageRenderer* renderer);
OdDbPdfPageRenderer* odPdfPageRenderer();

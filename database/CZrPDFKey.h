#pragma once

#include "database/OdVI_PdfKeyPEImpl.h"

// The program's colour key for PDF underlays: the key colour (254, 254, 254)
// becomes transparent, on a dark background the page's lightness is inverted
// so black lines show white, and fade, contrast and monochrome are applied.
class CZrPDFKey : public OdVI_PdfKeyPEImpl
{
    ODRX_DECLARE_MEMBERS(CZrPDFKey);

public:
    int ConvertPageBitmap(OdBinaryData& pixels, int width, int height, std::uint32_t background,
                          OdGiRasterImagePtr& image, const Parameters& parameters) override;

    // The key this one replaced, installed again when this one goes.
    OdRxObjectPtr& replaced() { return m_replaced; }

private:
    OdRxObjectPtr m_replaced;
};

// Registers "CZrPDFKey" (error 313 when it already is) and installs the
// program's key in place of the current one, which it keeps.
void InstallPDFKeyExtension();
// Removes the key, puts back the one it replaced and unregisters the class
// (error 254 when it is not registered).
void UninstallPDFKeyExtension();

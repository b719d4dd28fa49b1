#pragma once

#include "database/PdfKeyAdjustment.h"
#include "platform/drawing/db/OdPdfKeyPE.h"

// The base colour key: the page becomes a 32-bit bitmap file that the raster
// services read, with white (or the key colour) made transparent. In use only
// while the program's own key (CZrPDFKey) is not installed.
class OdVI_PdfKeyPEImpl : public OdPdfKeyPE
{
    ODRX_DECLARE_MEMBERS(OdVI_PdfKeyPEImpl);

public:
    int keyVersion() const override { return 1; }
    int ConvertPageBitmap(OdBinaryData& pixels, int width, int height, std::uint32_t background,
                          OdGiRasterImagePtr& image, const Parameters& parameters) override;
};

// Registers "OdVI_PdfKeyPEImpl" (error 312 when it already is) and installs
// the base key on OdDbPdfDefinition.
void InstallPdfKeyPEImpl();
// Removes the key and unregisters the class (error 254 when it is not).
void UninstallPdfKeyPEImpl();

class OdStreamBuf;
// A 32-bit bitmap file of already converted pixels (4 × width × height bytes,
// bottom row first).
void WritePageBitmapFile(OdStreamBuf& stream, const OdBinaryData& pixels, int width, int height);

// The adjustment both keys build from the conversion's inputs.
PdfKeyAdjustment MakePdfKeyAdjustment(double contrast, std::uint8_t fade, std::uint8_t monochrome,
                                      std::uint32_t background);

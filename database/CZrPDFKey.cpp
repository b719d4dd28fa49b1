/*
 * Turns the pixels of a PDF page into a 32-bit raster image and swaps the program's key into the
 * PDF definition class. Each pixel passes the transparency test first, then the optional
 * inversion, then the colour adjustment, and the result goes to an image made by the system
 * services. Installing keeps the former key inside the new one, and uninstalling hands it back
 * before the class is unregistered. Both work on one key object shared through programKey().
 */
#include "database/CZrPDFKey.h"

#include "database/PdfPagePixels.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/kernel/CZrExtendedRasterPE.h"
#include "platform/kernel/CZrSystemServices.h"
#include "platform/kernel/ZrKernel.h"

#include <memory>

ODRX_DEFINE_MEMBERS2(CZrPDFKey, OdVI_PdfKeyPEImpl, static_cast<OdPseudoConstructorType>(nullptr), 0, 0, 0, "CZrPDFKey",
                     "", "", false)

int CZrPDFKey::ConvertPageBitmap(OdBinaryData& pixels, int width, int height, std::uint32_t background,
                                 OdGiRasterImagePtr& image, const Parameters& parameters)
{
    const PdfKeyAdjustment adjustment = MakePdfKeyAdjustment(parameters[0], parameters[1], parameters[2], background);
    const bool adjusted = IsImageAdjusted(adjustment);
    // All three channels must lie below 128: (127, 127, 127) counts as dark, while (0, 0, 200)
    // does not.
    const bool dark =
        adjustment.backgroundRed < 128 && adjustment.backgroundGreen < 128 && adjustment.backgroundBlue < 128;
    const bool invert = dark && parameters[3] != 0;

    const bool converted = ExpandPagePixels(pixels, width, height,
                                            [&](std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::uint8_t* d) {
                                                // Tested on the source values, before inversion can
                                                // change them. The match is exact, so pure white
                                                // (255, 255, 255) stays opaque.
                                                const bool key = s1 == 254 && s2 == 254 && s3 == 254;
                                                d[0] = s1;
                                                d[1] = s2;
                                                d[2] = s3;
                                                d[3] = key ? 0 : 255;
                                                if (invert) {
                                                    HslColour hsl = RgbToHsl(d[0], d[1], d[2]);
                                                    // Hue and saturation stay as they are. Black goes
                                                    // from lightness 0 to 1 and becomes white, while
                                                    // pure red at 0.5 keeps its colour.
                                                    hsl.lightness = 1.0 - hsl.lightness;
                                                    HslToRgb(hsl, d[0], d[1], d[2]);
                                                }
                                                // Comes after the inversion, so it works on the
                                                // colour that would otherwise be shown.
                                                if (adjusted)
                                                    AdjustColour(adjustment, d[2], d[1], d[0]);
                                            });
    if (!converted)
        return eInvalidInput;

    CZrSystemServices* services = GetZrSystemServices();
    const OdRxObjectPtr made = services ? services->CreateRasterImage() : OdRxObjectPtr();
    image = OdGiRasterImage::cast(made.get());
    if (image.isNull())
        return eNotInitializedYet; // no raster services: nothing can take the page
    CZrExtendedRasterPEPtr extension = CZrExtendedRasterPE::cast(image.get());
    if (extension.isNull())
        throw OdError_NotThatKindOfClass(image->isA(), CZrExtendedRasterPE::desc());
    extension->SetPixels(image.get(), pixels, width, height, 32);
    return eOk;
}

namespace {
// The key is created by the first install and kept after an uninstall, so a later install uses the
// same object again.
std::unique_ptr<OdStaticRxObject<CZrPDFKey>>& programKey()
{
    static std::unique_ptr<OdStaticRxObject<CZrPDFKey>> key;
    return key;
}
} // namespace

void InstallPDFKeyExtension()
{
    if (!programKey())
        programKey() = std::make_unique<OdStaticRxObject<CZrPDFKey>>();
    // Checked before anything is registered or attached, so a second install throws and leaves the
    // working key and its saved predecessor alone.
    if (odrxClassDictionary()->has(OdString(u"CZrPDFKey")))
        throw OdError(eExtendedError);
    CZrPDFKey::rxInit();
    programKey()->replaced() = OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), programKey().get());
}

void UninstallPDFKeyExtension()
{
    if (OdPdfKeyPE::desc()) {
        const OdRxObjectPtr removed = OdDbPdfDefinition::desc()->delX(OdPdfKeyPE::desc());
        if (CZrPDFKey* key = dynamic_cast<CZrPDFKey*>(removed.get())) {
            // With no predecessor the slot simply stays empty.
            if (!key->replaced().isNull())
                OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), key->replaced().get());
            // The key object outlives the uninstall and would otherwise go on holding the former
            // key.
            key->replaced() = OdRxObjectPtr();
        }
    }
    if (!CZrPDFKey::desc() || !odrxClassDictionary()->has(OdString(u"CZrPDFKey")))
        throw OdError(eNotInitializedYet);
    CZrPDFKey::rxUninit();
}

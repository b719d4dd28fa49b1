/*
 * Turns a rendered PDF page into a raster image with a transparent background, and registers the
 * key object that does so. A conversion expands the page to four bytes per pixel, choosing alpha
 * and adjusting colours on the way, wraps the result as a bitmap file in memory and has the raster
 * services load it. Installing attaches one shared key object to the PDF definition class;
 * uninstalling detaches it before the classes are unregistered.
 */
#include "database/OdVI_PdfKeyPEImpl.h"

#include "database/PdfPagePixels.h"
#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/OdRxDynamicLinker.h"
#include "platform/drawing/OdRxRasterServices.h"
#include "platform/drawing/OdStaticRxObject.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"

#include <memory>

// The null constructor argument means the class object cannot create instances; the only one made
// here comes from baseKey().
ODRX_DEFINE_MEMBERS2(OdVI_PdfKeyPEImpl, OdPdfKeyPE, static_cast<OdPseudoConstructorType>(nullptr), 0, 0, 0,
                     "OdVI_PdfKeyPEImpl", "", "", false)

PdfKeyAdjustment MakePdfKeyAdjustment(double contrast, std::uint8_t fade, std::uint8_t monochrome,
                                      std::uint32_t background)
{
    // The background holds red in its lowest byte: 0x00204060 gives red 0x60, green 0x40 and blue
    // 0x20.
    PdfKeyAdjustment adjustment;
    adjustment.contrast = contrast;
    adjustment.fade = fade;
    adjustment.monochrome = monochrome != 0;
    adjustment.backgroundRed = background & 0xFF;
    adjustment.backgroundGreen = (background >> 8) & 0xFF;
    adjustment.backgroundBlue = (background >> 16) & 0xFF;
    return adjustment;
}

namespace {

// Bytes are written lowest first, as the bitmap format requires, whatever the host's byte order.
void put16(OdStreamBuf& stream, std::uint16_t v)
{
    const std::uint8_t b[2] = {std::uint8_t(v), std::uint8_t(v >> 8)};
    stream.putBytes(b, 2);
}

void put32(OdStreamBuf& stream, std::uint32_t v)
{
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    stream.putBytes(b, 4);
}

void setPixel(std::uint8_t* d, std::uint8_t c1, std::uint8_t c2, std::uint8_t c3, std::uint8_t alpha)
{
    d[0] = c1;
    d[1] = c2;
    d[2] = c3;
    d[3] = alpha;
}

bool is(std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::uint8_t v)
{
    return s1 == v && s2 == v && s3 == v;
}

} // namespace

// The pixel buffer must hold at least 4 × width × height bytes, since its size is not checked
// here.
void WritePageBitmapFile(OdStreamBuf& stream, const OdBinaryData& pixels, int width, int height)
{
    const std::uint32_t pixelBytes = 4u * static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height);
    stream.putBytes("BM", 2);
    // The 54 bytes are the 14-byte file header plus the 40-byte info header, so a 2 × 3 page has
    // 24 pixel bytes and a file size of 78. The same 54 is the offset of the pixels.
    put32(stream, pixelBytes + 54);
    put32(stream, 0);
    put32(stream, 54);
    put32(stream, 40);
    put32(stream, static_cast<std::uint32_t>(width));
    // A positive height tells readers that the bottom row comes first.
    put32(stream, static_cast<std::uint32_t>(height));
    put16(stream, 1);
    put16(stream, 32);
    for (int i = 0; i < 6; ++i) // no compression, image size, resolutions, colours
        put32(stream, 0);
    stream.putBytes(pixels.data(), pixelBytes);
}

int OdVI_PdfKeyPEImpl::ConvertPageBitmap(OdBinaryData& pixels, int width, int height, std::uint32_t background,
                                         OdGiRasterImagePtr& image, const Parameters& parameters)
{
    // Contrasts of 111 and above carry a marker: the page was drawn for a
    // light background that keeps its white.
    const bool marker = parameters[0] >= 111;
    // The marker is taken off again before use: 161 means a marked page with contrast 50.
    const double contrast = marker ? parameters[0] - 111 : parameters[0];
    const PdfKeyAdjustment adjustment = MakePdfKeyAdjustment(contrast, parameters[1], parameters[2], background);
    const bool adjusted = IsImageAdjusted(adjustment);
    const bool forBackground = parameters[3] != 0;

    OdMemoryStreamPtr stream = OdMemoryStream::createNew(2048);
    // Replaces the page's pixels with their four-byte form in the same buffer, which is then
    // written out. The transparency tests look at the source colour, so fade or contrast cannot
    // change which pixels count as background.
    const bool converted = ExpandPagePixels(pixels, width, height,
                                            [&](std::uint8_t s1, std::uint8_t s2, std::uint8_t s3, std::uint8_t* d) {
                                                // On a marked page both 254 and 255 in all three
                                                // channels become transparent white, and every other
                                                // colour stays opaque.
                                                if (forBackground && marker) {
                                                    if (is(s1, s2, s3, 254) || is(s1, s2, s3, 255))
                                                        setPixel(d, 255, 255, 255, 0);
                                                    else
                                                        setPixel(d, s1, s2, s3, 255);
                                                } else if (forBackground) {
                                                    // Without the marker, 1 and 255 in all channels
                                                    // become transparent black, while pure black turns
                                                    // opaque white; a pixel of 1, 1, 2 is kept as it is.
                                                    if (is(s1, s2, s3, 1) || is(s1, s2, s3, 255))
                                                        setPixel(d, 0, 0, 0, 0);
                                                    else if (is(s1, s2, s3, 0))
                                                        setPixel(d, 255, 255, 255, 255);
                                                    else
                                                        setPixel(d, s1, s2, s3, 255);
                                                } else {
                                                    // With no background asked for, only pure white
                                                    // becomes transparent, and it keeps its colour
                                                    // bytes.
                                                    setPixel(d, s1, s2, s3, is(s1, s2, s3, 255) ? 0 : 255);
                                                }
                                                // Bitmap pixels are stored blue, green, red, so the
                                                // bytes are passed in reverse. Alpha is left alone.
                                                if (adjusted)
                                                    AdjustColour(adjustment, d[2], d[1], d[0]);
                                            });
    if (!converted)
        return eInvalidInput;

    WritePageBitmapFile(*stream, pixels, width, height);

    OdRxModulePtr module = odrxDynamicLinker()->loadModule(OdString(u"RxRasterServices"));
    if (module.isNull())
        return eOk; // nothing reads the bitmap; the caller's image stays as it was
    OdRxRasterServicesPtr services = OdRxRasterServices::cast(module.get());
    if (services.isNull())
        throw OdError_NotThatKindOfClass(module->isA(), OdRxRasterServices::desc());
    // Writing left the stream at its end, and the loader has to read from the start.
    stream->rewind();
    image = services->loadRasterImage(stream.get());
    return eOk;
}

namespace {
// Holds the key for the life of the process. Uninstalling does not release it, so a later install
// attaches the same object again.
std::unique_ptr<OdStaticRxObject<OdVI_PdfKeyPEImpl>>& baseKey()
{
    static std::unique_ptr<OdStaticRxObject<OdVI_PdfKeyPEImpl>> key;
    return key;
}
} // namespace

void InstallPdfKeyPEImpl()
{
    if (!baseKey())
        baseKey() = std::make_unique<OdStaticRxObject<OdVI_PdfKeyPEImpl>>();
    // The parent class must be registered before the derived one, and its descriptor is also the
    // key under which the object is attached below.
    OdPdfKeyPE::rxInit();
    if (odrxClassDictionary()->has(OdString(u"OdVI_PdfKeyPEImpl")))
        throw OdError(static_cast<OdResult>(312));
    OdVI_PdfKeyPEImpl::rxInit();
    OdDbPdfDefinition::desc()->addX(OdPdfKeyPE::desc(), baseKey().get());
}

void UninstallPdfKeyPEImpl()
{
    // Detaching needs the parent's descriptor, so it happens while that class is still registered.
    if (OdPdfKeyPE::desc())
        OdDbPdfDefinition::desc()->delX(OdPdfKeyPE::desc());
    if (!OdVI_PdfKeyPEImpl::desc() || !odrxClassDictionary()->has(OdString(u"OdVI_PdfKeyPEImpl")))
        throw OdError(eNotInitializedYet);
    // Unregistered in the reverse order of installing, the derived class before its parent.
    OdVI_PdfKeyPEImpl::rxUninit();
    OdPdfKeyPE::rxUninit();
}

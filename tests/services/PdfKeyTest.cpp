// The PDF underlay colour key: the colour maths, the in-place conversion of a
// rendered page by the program's key and by the base key, and the chain in
// which the two are installed on the PDF definition class.
#include "database/CZrPDFKey.h"
#include "database/PdfKeyAdjustment.h"
#include "services/CZrSystemServicesImpl.h"

#include "platform/drawing/OdError.h"
#include "platform/drawing/OdMemoryStream.h"
#include "platform/drawing/OdCmColor.h"
#include "platform/drawing/OdRxClass.h"
#include "platform/drawing/OdRxDictionary.h"
#include "platform/drawing/db/OdDbPdfDefinition.h"
#include "platform/drawing/db/OdInitialize.h"
#include "platform/kernel/ZrKernel.h"
#include "platform/raster/RxRasterServices.h"
#include "tests/services/RasterServicesFixture.h"

#include <gtest/gtest.h>

namespace {

struct Rgb
{
    std::uint8_t r, g, b;
};

// The colour comes in by value and AdjustColour changes that copy in place through its three
// references, so the caller's colour stays as it was.
Rgb adjusted(const PdfKeyAdjustment& a, Rgb c)
{
    AdjustColour(a, c.r, c.g, c.b);
    return c;
}

// Contrast 100, fade 0 and no monochrome is the neutral setting, for which IsImageAdjusted is
// false; each test departs from it in the value it examines.
PdfKeyAdjustment adjustment(double contrast, double fade, bool mono, Rgb background = {255, 255, 255})
{
    PdfKeyAdjustment a;
    a.contrast = contrast;
    a.fade = fade;
    a.monochrome = mono;
    a.backgroundRed = background.r;
    a.backgroundGreen = background.g;
    a.backgroundBlue = background.b;
    return a;
}

// A page of `width` × 1 pixels in the renderer's layout: blue, green, red per
// pixel, the row padded to four bytes, room left for four bytes per pixel.
OdBinaryData pageRow(const std::vector<Rgb>& row)
{
    OdBinaryData bytes;
    for (const Rgb& c : row) {
        bytes.push_back(c.b);
        bytes.push_back(c.g);
        bytes.push_back(c.r);
    }
    while (bytes.size() % 4)
        bytes.push_back(0);
    // Conversion is done in place, so the block must already have its final size. A row of 4
    // pixels takes 12 bytes here and grows to 16; a row of 1 takes 3, is padded to 4 and stays
    // there. The 0xEE filler shows up in the comparisons if a result byte is left unwritten.
    bytes.resize(std::max(bytes.size(), 4 * row.size()), 0xEE);
    return bytes;
}

// Pixel i of a converted block as (red, green, blue, alpha).
std::array<int, 4> resultPixel(const OdBinaryData& bytes, std::size_t i)
{
    // The converted block stores blue first, so bytes 2, 1 and 0 are read in that order to give
    // red, green and blue.
    return {bytes[4 * i + 2], bytes[4 * i + 1], bytes[4 * i], bytes[4 * i + 3]};
}

} // namespace

TEST(PdfKeyColour, AdjustmentsFollowTheirRules)
{
    EXPECT_FALSE(IsImageAdjusted(adjustment(100, 0, false)));
    EXPECT_TRUE(IsImageAdjusted(adjustment(99, 0, false)));
    EXPECT_TRUE(IsImageAdjusted(adjustment(100, 1, false)));
    EXPECT_TRUE(IsImageAdjusted(adjustment(100, 0, true)));

    // Contrast 50 lifts every channel by 0.1 before truncation.
    EXPECT_EQ(adjusted(adjustment(50, 0, false), {100, 0, 0}).r, 125);
    // Fade 50 towards white: 0.5 × 255 = 127.5, truncated.
    EXPECT_EQ(adjusted(adjustment(100, 50, false), {0, 0, 0}).r, 127);
    // Fade moves each channel towards the background's same channel.
    const Rgb faded = adjusted(adjustment(100, 50, false, {0, 0, 200}), {200, 200, 200});
    // Red goes halfway from 200 to 0 and gives 100, while blue goes from 200 towards 200 and does
    // not move. A fade that used one background value for all channels would fail one of the two.
    EXPECT_EQ(faded.r, 100);
    EXPECT_EQ(faded.b, 200);
    // Monochrome: 0.299 × 255 = 76.245 in all three.
    const Rgb grey = adjusted(adjustment(100, 0, true), {255, 0, 0});
    EXPECT_EQ(grey.r, 76);
    EXPECT_EQ(grey.g, 76);
    EXPECT_EQ(grey.b, 76);
    // A contrast above 100 darkens and clamps at 0.
    EXPECT_EQ(adjusted(adjustment(200, 0, false), {10, 0, 0}).r, 0);

    // The packed form keeps its top byte; red is the low byte.
    EXPECT_EQ(AdjustPackedColour(adjustment(50, 0, false), 0xAB000064u), 0xAB19197Du);
    // Red is 0x64 = 100: 100 / 255 + 0.1 is about 0.492, times 255 is 125.5, truncated to 125
    // (0x7D). A zero channel becomes 25.5 and so 25 (0x19). The entity colour must agree with the
    // packed form above.
    OdCmEntityColor colour;
    AdjustEntityColour(adjustment(50, 0, false), colour, 0x00000064u);
    EXPECT_TRUE(colour.isByColor());
    EXPECT_EQ(colour.red(), 125);
    EXPECT_EQ(colour.green(), 25);
}

TEST(PdfKeyColour, HslRoundTripsAndInvertsLightness)
{
    const HslColour red = RgbToHsl(255, 0, 0);
    EXPECT_DOUBLE_EQ(red.hue, 0.0);
    EXPECT_DOUBLE_EQ(red.saturation, 1.0);
    EXPECT_DOUBLE_EQ(red.lightness, 0.5);
    // The grey has equal channels, the case where hue is undefined and a division by their spread
    // would be by zero. One step of difference is allowed for the rounding back to bytes.
    for (Rgb c : {Rgb{255, 0, 0}, Rgb{0, 255, 0}, Rgb{0, 0, 255}, Rgb{12, 200, 99}, Rgb{128, 128, 128}}) {
        Rgb back{};
        HslToRgb(RgbToHsl(c.r, c.g, c.b), back.r, back.g, back.b);
        EXPECT_NEAR(back.r, c.r, 1);
        EXPECT_NEAR(back.g, c.g, 1);
        EXPECT_NEAR(back.b, c.b, 1);
    }
    HslColour black = RgbToHsl(0, 0, 0);
    // Black has lightness 0, so the inversion gives 1, which is white whatever the hue. The page
    // conversion shows the same result on a dark background.
    black.lightness = 1.0 - black.lightness;
    Rgb white{};
    HslToRgb(black, white.r, white.g, white.b);
    EXPECT_EQ(white.r, 255);
    EXPECT_EQ(white.b, 255);
}

// The conversion also produces a raster image, so these tests need the raster services that the
// fixture brings.
class PdfKeyConversion : public RasterServicesFixture
{
protected:
    OdStaticRxObject<CZrPDFKey> key;
};

TEST_F(PdfKeyConversion, NeutralKeyExpandsPixelsAndMakesOnlyTheKeyColourTransparent)
{
    // A width of 1 pads each source row by one byte; 4 needs no padding.
    for (int width : {1, 4}) {
        // The key colour is 254 in all three channels, not pure white: the first pixel turns
        // transparent and the second, 255, stays opaque. It comes first so that width 1 keeps it.
        std::vector<Rgb> row = {{254, 254, 254}, {255, 255, 255}, {10, 20, 30}, {0, 0, 0}};
        row.resize(static_cast<std::size_t>(width));
        OdBinaryData pixels;
        for (int copy = 0; copy < 2; ++copy) { // two rows
            const OdBinaryData one = pageRow(row);
            // Integer division rounds up to a multiple of four: width 1 gives 6 / 4 * 4 = 4 and
            // width 4 gives 15 / 4 * 4 = 12. Only these bytes are copied, since filler from
            // pageRow between the rows would shift the second one.
            const std::size_t padded = (3 * row.size() + 3) / 4 * 4;
            pixels.insert(pixels.end(), one.begin(), one.begin() + static_cast<long>(padded));
        }
        // For width 4 the two rows take 24 bytes and the result needs 32, so the block is enlarged
        // first; for width 1 both are 8.
        pixels.resize(std::max<std::size_t>(pixels.size(), 8 * row.size()), 0);
        OdGiRasterImagePtr image;
        EXPECT_EQ(key.ConvertPageBitmap(pixels, width, 2, 0x00FFFFFF, image, {100, 0, 0, 1}), 0);
        ASSERT_EQ(pixels.size(), 4u * width * 2);
        EXPECT_EQ(resultPixel(pixels, 0), (std::array<int, 4>{254, 254, 254, 0}));
        // Index `width` is the first pixel of the second row. It comes out right only if the
        // conversion steps over the padding in the source, and leaves none in the result.
        EXPECT_EQ(resultPixel(pixels, static_cast<std::size_t>(width)), (std::array<int, 4>{254, 254, 254, 0}));
        if (width == 4) {
            EXPECT_EQ(resultPixel(pixels, 1), (std::array<int, 4>{255, 255, 255, 255}));
            EXPECT_EQ(resultPixel(pixels, 2), (std::array<int, 4>{10, 20, 30, 255}));
            EXPECT_EQ(resultPixel(pixels, 3), (std::array<int, 4>{0, 0, 0, 255}));
        }
        // The raster services' image holds the page, top row first.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image->pixelWidth(), static_cast<std::uint32_t>(width));
        EXPECT_EQ(image->pixelHeight(), 2u);
        EXPECT_EQ(image->pixelAt(0, 0) >> 24, 0u);
        if (width == 4) {
            // The image packs alpha in the top byte, then red, green and blue, so the opaque pixel
            // 10, 20, 30 reads as 0xFF0A141E.
            EXPECT_EQ(image->pixelAt(2, 1), 0xFF0A141Eu);
        }
    }
}

TEST_F(PdfKeyConversion, ADarkBackgroundInvertsLightnessOnlyWhenAskedAndDark)
{
    struct Case
    {
        std::uint32_t background;
        std::uint8_t adjustByte;
        std::array<int, 4> black, white;
    } cases[] = {
        {0x00000000, 1, {255, 255, 255, 255}, {0, 0, 0, 255}},
        {0x00000000, 0, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {0x00C80000, 1, {0, 0, 0, 255}, {255, 255, 255, 255}}, // blue 200: not dark
    };
    for (const Case& c : cases) {
        OdBinaryData pixels = pageRow({{0, 0, 0}, {255, 255, 255}});
        OdGiRasterImagePtr image;
        // The first value of the last argument is the contrast and the fourth is the adjust byte.
        // Contrast 100 is neutral, so any change in these pixels comes from the inversion. Neither
        // black nor white is the key colour, so alpha stays 255.
        ASSERT_EQ(key.ConvertPageBitmap(pixels, 2, 1, c.background, image, {100, 0, 0, c.adjustByte}), 0);
        EXPECT_EQ(resultPixel(pixels, 0), c.black) << std::hex << c.background;
        EXPECT_EQ(resultPixel(pixels, 1), c.white) << std::hex << c.background;
    }
}

TEST_F(PdfKeyConversion, AdjustmentRunsAfterTheKeyAndSizesThatCannotHoldAPageAreRefused)
{
    OdBinaryData pixels = pageRow({{100, 0, 0}});
    OdGiRasterImagePtr image;
    ASSERT_EQ(key.ConvertPageBitmap(pixels, 1, 1, 0x00FFFFFF, image, {50, 0, 0, 0}), 0);
    EXPECT_EQ(resultPixel(pixels, 0), (std::array<int, 4>{125, 25, 25, 255}));

    // Non-positive sizes, sizes whose result would overflow, and a block too
    // short for the page leave the block as it was.
    const struct
    {
        // For 65536 by 65536 the pixel count is 2 to the power 32, which wraps to 0 in 32 bits and
        // would then seem to fit into 16 bytes. In the last case four rows of 12 bytes need 48,
        // and the block is one byte short.
        int width, height;
        std::size_t bytes;
    } refused[] = {{0, 1, 16}, {-1, 1, 16}, {1, -5, 16}, {65536, 65536, 16}, {4, 4, 47}};
    for (const auto& r : refused) {
        OdBinaryData block(r.bytes, 7);
        OdGiRasterImagePtr none;
        EXPECT_NE(key.ConvertPageBitmap(block, r.width, r.height, 0, none, {100, 0, 0, 0}), 0);
        EXPECT_EQ(block, OdBinaryData(r.bytes, 7));
        EXPECT_TRUE(none.isNull());
    }
}

TEST_F(PdfKeyConversion, BaseKeyWritesABitmapFileTheRasterServicesRead)
{
    OdStaticRxObject<OdVI_PdfKeyPEImpl> base;
    struct Case
    {
        // The base key follows other rules than the program's. At contrast 211 both 254 and 255
        // come out as transparent white. At contrast 100 with the adjust byte set the colours
        // invert even though the background is white: black becomes opaque white, while white and
        // 1, 1, 1 become transparent black. With the byte clear only 255 is transparent and 254
        // stays opaque.
        std::uint8_t contrast, adjustByte;
        Rgb source;
        std::array<int, 4> result;
    } cases[] = {
        {111 + 100, 1, {254, 254, 254}, {255, 255, 255, 0}}, {111 + 100, 1, {255, 255, 255}, {255, 255, 255, 0}},
        {111 + 100, 1, {9, 8, 7}, {9, 8, 7, 255}},           {100, 1, {1, 1, 1}, {0, 0, 0, 0}},
        {100, 1, {0, 0, 0}, {255, 255, 255, 255}},           {100, 1, {255, 255, 255}, {0, 0, 0, 0}},
        {100, 0, {255, 255, 255}, {255, 255, 255, 0}},       {100, 0, {254, 254, 254}, {254, 254, 254, 255}},
    };
    for (const Case& c : cases) {
        OdBinaryData pixels = pageRow({c.source});
        OdGiRasterImagePtr image;
        ASSERT_EQ(base.ConvertPageBitmap(pixels, 1, 1, 0x00FFFFFF, image, {c.contrast, 0, 0, c.adjustByte}), 0);
        EXPECT_EQ(resultPixel(pixels, 0), c.result) << int(c.source.r) << " contrast " << int(c.contrast);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image->pixelWidth(), 1u);
    }

    OdMemoryStreamPtr stream = OdMemoryStream::createNew();
    const OdBinaryData converted(4 * 3 * 2, 0x42);
    WritePageBitmapFile(*stream, converted, 3, 2);
    const std::vector<std::uint8_t>& file = stream->bytes();
    // The two bitmap headers take 14 + 40 = 54 bytes and the 3 by 2 pixels at four bytes each take
    // 24. Rows of four-byte pixels need no padding.
    ASSERT_EQ(file.size(), 54u + 24u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    // The size field is little-endian, so the bytes are put together from the lowest up and must
    // give 78. The fields below hold values under 256, so their first byte is enough.
    EXPECT_EQ(file[2] | file[3] << 8 | file[4] << 16 | file[5] << 24, 4 * 3 * 2 + 54);
    EXPECT_EQ(file[10], 54);
    EXPECT_EQ(file[14], 40);
    EXPECT_EQ(file[18], 3);
    EXPECT_EQ(file[22], 2);
    EXPECT_EQ(file[26], 1);
    EXPECT_EQ(file[28], 32);
    EXPECT_EQ(file[54], 0x42);
}

TEST(PdfKeyInstallation, TheProgramKeyReplacesTheBaseKeyAndPutsItBack)
{
    InstallPdfKeyPEImpl();
    const OdRxObjectPtr baseKey = OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc());
    // This smart pointer keeps the base key alive while the program's key stands in its place, so
    // the identity check after the removal compares against a live object.
    ASSERT_NE(dynamic_cast<OdVI_PdfKeyPEImpl*>(baseKey.get()), nullptr);
    EXPECT_EQ(dynamic_cast<CZrPDFKey*>(baseKey.get()), nullptr);
    InstallPDFKeyExtension();
    const OdRxObjectPtr programKey = OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc());
    ASSERT_NE(dynamic_cast<CZrPDFKey*>(programKey.get()), nullptr);
    // Casting a definition object to the key's class finds the extension installed on the
    // definition's class, which is how the installed key is reached from an object.
    EXPECT_EQ(OdPdfKeyPE::cast(OdDbPdfDefinition::createObject().get()).get(), programKey.get());
    EXPECT_EQ(odrxClassDictionary()->has(OdString(u"CZrPDFKey")), true);

    // Turns a thrown OdError into its number and gives 0 when nothing is thrown; an exception of
    // another type passes through and fails the test.
    auto codeOf = [](auto&& call) {
        try {
            call();
        } catch (const OdError& e) {
            return static_cast<int>(e.code());
        }
        return 0;
    };
    EXPECT_EQ(codeOf(InstallPDFKeyExtension), 313);
    // Installing the base key a second time is refused with a different code from the program
    // key's. Neither refused call disturbs the chain, as the removals below still find both keys.
    EXPECT_EQ(codeOf(InstallPdfKeyPEImpl), 312);

    // Removal runs in the reverse order of installation: the program's key goes first and gives
    // the place back to the very same base object, which is then removed itself.
    UninstallPDFKeyExtension();
    EXPECT_EQ(OdDbPdfDefinition::desc()->getX(OdPdfKeyPE::desc()).get(), baseKey.get());
    EXPECT_EQ(codeOf(UninstallPDFKeyExtension), 254);
    UninstallPdfKeyPEImpl();
    EXPECT_EQ(codeOf(UninstallPdfKeyPEImpl), 254);
    EXPECT_FALSE(odrxClassDictionary()->has(OdString(u"OdVI_PdfKeyPEImpl")));

    // The chain can be built again after a full shut-down.
    InstallPdfKeyPEImpl();
    // Anything left over from the first round would make one of these calls throw, and an uncaught
    // OdError fails the test, so no explicit check is needed.
    InstallPDFKeyExtension();
    UninstallPDFKeyExtension();
    UninstallPdfKeyPEImpl();
}

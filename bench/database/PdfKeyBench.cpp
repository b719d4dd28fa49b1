// The PDF key's in-place conversion of a rendered 2,000 × 2,000 page (to
// 4-byte pixels, key colour, dark-background inversion and an adjustment),
// against the same conversion written as a plain loop from the page into a
// new buffer, with the same colour arithmetic, in the same run: compare the
// ratio.
#include "database/CZrPDFKey.h"
#include "database/OdVI_PdfKeyPEImpl.h"
#include "database/PdfKeyAdjustment.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSide = 2000;

OdBinaryData renderedPage()
{
    OdBinaryData page(4u * kSide * kSide);
    for (std::size_t i = 0; i < 3u * kSide * kSide; ++i)
        page[i] = static_cast<std::uint8_t>((i * 37) % 256);
    return page;
}

// The parameters both conversions are given: contrast 50, fade 20, in
// colour, inverted on the dark background.
constexpr std::uint32_t kBackground = 0x00000000;
const CZrPDFKey::Parameters kParameters{50, 20, 0, 1};

void BM_PlainPageConversion(benchmark::State& state)
{
    const OdBinaryData page = renderedPage();
    const PdfKeyAdjustment adjustment = MakePdfKeyAdjustment(50, 20, 0, kBackground);
    std::vector<std::uint8_t> pixels(4u * kSide * kSide); // written once before: no fresh pages timed
    for (auto _ : state) {
        const std::size_t rowBytes = 3u * kSide; // a multiple of four: no padding
        for (std::size_t row = 0; row < kSide; ++row) {
            const std::uint8_t* from = page.data() + row * rowBytes;
            std::uint8_t* to = pixels.data() + row * 4u * kSide;
            for (std::size_t x = 0; x < kSide; ++x, from += 3, to += 4) {
                to[0] = from[0];
                to[1] = from[1];
                to[2] = from[2];
                to[3] = from[0] == 254 && from[1] == 254 && from[2] == 254 ? 0 : 255;
                HslColour hsl = RgbToHsl(to[0], to[1], to[2]);
                hsl.lightness = 1.0 - hsl.lightness;
                HslToRgb(hsl, to[0], to[1], to[2]);
                AdjustColour(adjustment, to[2], to[1], to[0]);
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PlainPageConversion)->Unit(benchmark::kMillisecond);

// The program key's conversion; with no raster services in the bench it
// converts the page and hands on no image.
void BM_ConvertPageBitmap(benchmark::State& state)
{
    const OdBinaryData page = renderedPage();
    OdStaticRxObject<CZrPDFKey> key;
    for (auto _ : state) {
        state.PauseTiming();
        OdBinaryData pixels = page;
        OdGiRasterImagePtr image;
        state.ResumeTiming();
        key.ConvertPageBitmap(pixels, kSide, kSide, kBackground, image, kParameters);
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_ConvertPageBitmap)->Unit(benchmark::kMillisecond);

} // namespace

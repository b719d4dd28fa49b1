// The PDF key's in-place conversion of a rendered 2,000 × 2,000 page (to
// 4-byte pixels, key colour, dark-background inversion and an adjustment),
// against a plain copy of the page's bytes in the same run: compare the ratio.
#include "database/CZrPDFKey.h"
#include "platform/drawing/OdStaticRxObject.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 2000;

OdBinaryData renderedPage()
{
  OdBinaryData page(4u * kSide * kSide);
  for (std::size_t i = 0; i < 3u * kSide * kSide; ++i)
    page[i] = static_cast<std::uint8_t>((i * 37) % 256);
  return page;
}

void BM_CopyPageBytes(benchmark::State& state)
{
  const OdBinaryData page = renderedPage();
  for (auto _ : state) {
    OdBinaryData copy = page;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_CopyPageBytes)->Unit(benchmark::kMillisecond);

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
    key.ConvertPageBitmap(pixels, kSide, kSide, 0x00000000, image, {50, 20, 0, 1});
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_ConvertPageBitmap)->Unit(benchmark::kMillisecond);

} // namespace

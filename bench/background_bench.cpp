// The background's fills and the background-filled text beside the plain raster work they stand
// for, timed in the same run; the counter "ratio" is the operation's time over its baseline's.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "decoration/ZunTBackground.h"

namespace {
using namespace zun;
using namespace zun::platform;
using bench::Measure;

TComponentPtr<TBackground> Configured(TBStyle style) {
  TComponentPtr<TBackground> bg(new TBackground(nullptr));
  bg->Gradient()->SetNoOfColors(64);
  bg->BrushFill()->SetBrushStyle(bsDiagCross);
  bg->BrushFill()->SetBrushColor(clRed);
  TBitmap tile(23, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 23; ++x) tile.ScanLine(y)[x] = uint32_t(x * 11 + y * 7) << 8;
  bg->Texture()->SetImage(&tile);
  bg->SetBackgroundStyle(style);
  return bg;
}

// Baseline: one solid PatBlt of the whole 367 x 187 rectangle.
void BM_PaintBackground(benchmark::State& state) {
  const auto bg = Configured(TBStyle(state.range(0)));
  Bitmap dest(367, 187);
  DeviceContext dc(&dest);
  Measure(
      state, [&] { PaintBackground(*bg, &dc, 367, 187, true); },
      [&] {
        dc.SelectBrush(LogBrush{BrushKind::Solid, 0x808080});
        dc.PatBlt(0, 0, 367, 187, PATCOPY);
      });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_PaintBackground)->DenseRange(0, 4)->UseManualTime();

// A 16000 x 16000 brush fill (range 0: the brush style of bBrushFillUseCurrent or
// bBrushFillSolidColor) on a 200 x 100 surface composes only what the surface shows. Baseline:
// the gradient background of the same size on the same surface. "peak_ratio" is the peak
// resident size of one fill over the baseline's (the whole pattern once took gigabytes).
void BM_PaintHugeBrushFill(benchmark::State& state) {
  constexpr int kSide = 16000;
  const auto fill = Configured(TBStyle(state.range(0)));
  const auto gradient = Configured(TBStyle::bGradient);
  Bitmap dest(200, 100);
  DeviceContext dc(&dest);
  const auto paint = [&] { PaintBackground(*fill, &dc, kSide, kSide, true); };
  const auto baseline = [&] { PaintBackground(*gradient, &dc, kSide, kSide, true); };
  Measure(state, paint, baseline);
  bench::ReportPeaks(state, paint, baseline);
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_PaintHugeBrushFill)
    ->Arg(int(TBStyle::bBrushFillUseCurrent))
    ->Arg(int(TBStyle::bBrushFillSolidColor))
    ->UseManualTime();

// Baseline: the same caption drawn once, flat and transparent, straight onto the canvas.
void BM_DrawBackgroundText(benchmark::State& state) {
  const auto bg = Configured(TBStyle::bGradient);
  TFont3D font3D(nullptr);
  TFont font;
  font.SetName("DejaVu Sans");
  font.SetHeight(-16);
  Bitmap dest(166, 53);
  DeviceContext dc(&dest);
  TCanvas canvas(&dc);
  const std::string caption = "Zun Component Suite!";  // 20 characters
  const TRect r{0, 0, 166, 53};
  const uint32_t flags = DT_CENTER | DT_WORDBREAK | DT_EXPANDTABS;
  Measure(
      state, [&] { DrawBackgroundText(*bg, font3D, font, canvas, r, caption, flags); },
      [&] {
        dc.SelectFont(font.ToLogFont());
        dc.SetBkMode(TRANSPARENT);
        TRect copy = r;
        dc.DrawTextEx(caption, copy, flags, nullptr);
      });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_DrawBackgroundText)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();

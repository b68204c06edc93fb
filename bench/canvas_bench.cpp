// The canvas and bitmap objects beside what they stand on, measured in the same iterations:
// - small canvas fills whose brush changes each time, against the same fills on the bare
//   context with the brush selected by hand (ratio = canvas / context: the cost of keeping the
//   objects in step);
// - a bitmap's Assign at a typical dialog size, against a memcpy of its pixels.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/graphics/Graphics.h"

namespace {
using namespace zun::platform;
constexpr int kW = 367, kH = 187;

void BM_CanvasSmallFills(benchmark::State& state) {
  Bitmap viaCanvas(kW, kH), direct(kW, kH);
  DeviceContext canvasDc(&viaCanvas), dc(&direct);
  TCanvas canvas(&canvasDc);
  const TColor colours[2] = {clRed, clBtnFace};
  zun::bench::Measure(
      state,
      [&] {
        for (int i = 0; i < 256; ++i) {
          canvas.Brush()->SetColor(colours[i & 1]);
          canvas.FillRect(Bounds((i * 11) % (kW - 8), (i * 7) % (kH - 8), 8, 8));
        }
        benchmark::ClobberMemory();
      },
      [&] {
        for (int i = 0; i < 256; ++i) {
          dc.SelectBrush(LogBrush{BrushKind::Solid, ColorToRGB(colours[i & 1]), 0});
          dc.FillRect(Bounds((i * 11) % (kW - 8), (i * 7) % (kH - 8), 8, 8), dc.Brush());
        }
        benchmark::ClobberMemory();
      });
  benchmark::DoNotOptimize(viaCanvas.Data());
  benchmark::DoNotOptimize(direct.Data());
}
BENCHMARK(BM_CanvasSmallFills)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BitmapAssign(benchmark::State& state) {
  TBitmap source(kW, kH), target;
  source.Canvas()->Brush()->SetColor(clTeal);
  source.Canvas()->FillRect(Rect(10, 10, 200, 100));
  std::vector<uint32_t> copy(size_t(kW) * kH);
  zun::bench::Measure(
      state,
      [&] {
        target.Assign(&source);
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(copy.data(), source.Image().Data(), copy.size() * sizeof(uint32_t));
        benchmark::ClobberMemory();
      });
  benchmark::DoNotOptimize(copy.data());
}
BENCHMARK(BM_BitmapAssign)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

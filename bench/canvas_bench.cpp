// The canvas and bitmap objects beside what they stand on, measured in the same iterations:
// - small canvas fills whose brush changes each time, against the same fills on the bare
//   context with the brush selected by hand (ratio = canvas / context: the cost of keeping the
//   objects in step);
// - a bitmap's Assign at a typical dialog size, against a memcpy of its pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "platform/graphics/Graphics.h"

namespace {
using namespace zun::platform;
using Clock = std::chrono::steady_clock;

constexpr int kW = 367, kH = 187;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_CanvasSmallFills(benchmark::State& state) {
  Bitmap viaCanvas(kW, kH), direct(kW, kH);
  DeviceContext canvasDc(&viaCanvas), dc(&direct);
  TCanvas canvas(&canvasDc);
  const TColor colours[2] = {clRed, clBtnFace};
  double withCanvas = 0, bare = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    for (int i = 0; i < 256; ++i) {
      canvas.Brush()->SetColor(colours[i & 1]);
      canvas.FillRect(Bounds((i * 11) % (kW - 8), (i * 7) % (kH - 8), 8, 8));
    }
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    for (int i = 0; i < 256; ++i) {
      dc.SelectBrush(LogBrush{BrushKind::Solid, ColorToRGB(colours[i & 1]), 0});
      dc.FillRect(Bounds((i * 11) % (kW - 8), (i * 7) % (kH - 8), 8, 8), dc.Brush());
    }
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    withCanvas += Seconds(t0, t1);
    bare += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  benchmark::DoNotOptimize(viaCanvas.Data());
  benchmark::DoNotOptimize(direct.Data());
  state.counters["ratio"] = bare > 0 ? withCanvas / bare : 0;
}
BENCHMARK(BM_CanvasSmallFills)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_BitmapAssign(benchmark::State& state) {
  TBitmap source(kW, kH), target;
  source.Canvas()->Brush()->SetColor(clTeal);
  source.Canvas()->FillRect(Rect(10, 10, 200, 100));
  std::vector<uint32_t> copy(size_t(kW) * kH);
  double assign = 0, memcpyTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    target.Assign(&source);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    std::memcpy(copy.data(), source.Image().Data(), copy.size() * sizeof(uint32_t));
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    assign += Seconds(t0, t1);
    memcpyTime += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  benchmark::DoNotOptimize(copy.data());
  state.counters["ratio"] = memcpyTime > 0 ? assign / memcpyTime : 0;
}
BENCHMARK(BM_BitmapAssign)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

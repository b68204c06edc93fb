// The gradient renderer at a typical dialog size beside its physical floor, one PatBlt that
// fills the same W x H picture. The ratio counter is gradient time / PatBlt time, both
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include <chrono>

#include "decoration/GradientRenderer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"

namespace {
using namespace zun;
using namespace zun::platform;
using Clock = std::chrono::steady_clock;

constexpr int kW = 367, kH = 187, kN = 64;

void BM_PaintGradient(benchmark::State& state) {
  const TFStyle style = TFStyle(state.range(0));
  state.SetLabel(TFStyleName(style));
  Bitmap dest(kW, kH);
  DeviceContext dc(&dest);
  dc.SelectBrush(LogBrush{BrushKind::Solid, clSilver, HS_HORIZONTAL});
  const std::vector<std::string> between;
  double gradient = 0, patblt = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    PaintGradientSettings(style, clSilver, clGray, kN, between, &dc, kW, kH, clBtnFace, true);
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    dc.PatBlt(0, 0, kW, kH, PATCOPY);
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    const double g = std::chrono::duration<double>(t1 - t0).count();
    gradient += g;
    patblt += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(g);
  }
  benchmark::DoNotOptimize(dest.Data());
  state.counters["ratio"] = patblt > 0 ? gradient / patblt : 0;
}

BENCHMARK(BM_PaintGradient)->DenseRange(0, 12)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

// The gradient renderer at a typical dialog size beside its physical floor, one PatBlt that
// fills the same W x H picture. The ratio counter is gradient time / PatBlt time, both
// measured in the same iterations.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "decoration/GradientRenderer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"

namespace {
using namespace zun;
using namespace zun::platform;

constexpr int kW = 367, kH = 187, kN = 64;

void BM_PaintGradient(benchmark::State& state) {
  const TFStyle style = TFStyle(state.range(0));
  state.SetLabel(EnumToName(kFStyleNames, style));
  Bitmap dest(kW, kH);
  DeviceContext dc(&dest);
  dc.SelectBrush(LogBrush{BrushKind::Solid, clSilver, HS_HORIZONTAL});
  const std::vector<std::string> between;
  bench::Measure(
      state,
      [&] {
        PaintGradientSettings(style, clSilver, clGray, kN, between, &dc, kW, kH, clBtnFace, true);
        benchmark::ClobberMemory();
      },
      [&] {
        dc.PatBlt(0, 0, kW, kH, PATCOPY);
        benchmark::ClobberMemory();
      });
  benchmark::DoNotOptimize(dest.Data());
}

BENCHMARK(BM_PaintGradient)->DenseRange(0, 12)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

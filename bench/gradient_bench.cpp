// The gradient renderer beside its physical floor, one PatBlt that fills the same W x H
// picture, at a dialog's size, a full-HD screen and a 4K screen. The counter `ratio` is gradient
// time / PatBlt time, both measured in the same iterations; `target` is the ratio the style is
// meant to stay under (fills and ellipses 4, the line fans 40), and `ms` the gradient's mean
// time, which at 1920x1080 should fit in one frame at 60 Hz (16 ms).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "decoration/GradientRenderer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"

namespace {
using namespace zun;
using namespace zun::platform;

constexpr int kN = 64;
constexpr struct { int w, h; } kSizes[] = {{367, 187}, {1920, 1080}, {3840, 2160}};

void BM_PaintGradient(benchmark::State& state) {
  const TFStyle style = TFStyle(state.range(0));
  const auto [W, H] = kSizes[state.range(1)];
  state.SetLabel(std::string(EnumToName(kFStyleNames, style)) + " " + std::to_string(W) + "x" +
                 std::to_string(H));
  Bitmap dest(W, H);
  DeviceContext dc(&dest);
  dc.SelectBrush(LogBrush{BrushKind::Solid, clSilver, HS_HORIZONTAL});
  const std::vector<std::string> between;
  const auto [gradient, patblt] = bench::MeasureTotals(
      state,
      [&] {
        PaintGradientSettings(style, clSilver, clGray, kN, between, &dc, W, H, clBtnFace, true);
        benchmark::ClobberMemory();
      },
      [&] {
        dc.PatBlt(0, 0, W, H, PATCOPY);
        benchmark::ClobberMemory();
      });
  benchmark::DoNotOptimize(dest.Data());
  const bool fan = style == TFStyle::Circle || style == TFStyle::Spectral;
  state.counters["ratio"] = patblt > 0 ? gradient / patblt : 0;
  state.counters["target"] = fan ? 40 : 4;
  state.counters["ms"] = state.iterations() ? 1e3 * gradient / double(state.iterations()) : 0;
}

BENCHMARK(BM_PaintGradient)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 12, 1), {0, 1, 2}})
    ->ArgNames({"style", "size"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

// The device context's raster paths beside their physical floors, measured in the same
// iterations: each benchmark reports `ratio` = primitive time / baseline time. PatBlt is set
// against memset of the same bytes and the copies against memcpy (goal for both: <= 1.3);
// the curves are set against a PatBlt of their box.
#include <benchmark/benchmark.h>

#include <cstring>
#include <functional>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"

namespace {
using namespace zun::platform;

constexpr int kW = 367, kH = 187;

// Runs `work` and `baseline` alternately, reports work's time and the ratio of the totals.
// Memory is clobbered after each, so neither's stores are left over for the other's time.
void SideBySide(benchmark::State& state, const std::function<void()>& work,
                const std::function<void()>& baseline) {
  zun::bench::Measure(
      state,
      [&] {
        work();
        benchmark::ClobberMemory();
      },
      [&] {
        baseline();
        benchmark::ClobberMemory();
      });
}

Bitmap Noise(int w, int h) {
  Bitmap b(w, h);
  uint32_t v = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = (v = v * 1664525u + 1013904223u) >> 8;
  return b;
}

void BM_PatBltSolid_vs_memset(benchmark::State& state) {
  Bitmap dest(kW, kH);
  DeviceContext dc(&dest);
  dc.SelectBrush(LogBrush{BrushKind::Solid, 0x336699, 0});
  std::vector<uint32_t> raw(size_t(kW) * kH);
  SideBySide(
      state, [&] { dc.PatBlt(0, 0, kW, kH, PATCOPY); },
      [&] { std::memset(raw.data(), 0x5A, raw.size() * sizeof(uint32_t)); });
  benchmark::DoNotOptimize(dest.Data());
  benchmark::DoNotOptimize(raw.data());
}

void CopyBench(benchmark::State& state, uint32_t rop, bool toMono) {
  const Bitmap src = Noise(kW, kH);
  Bitmap dest(kW, kH, toMono);
  DeviceContext sdc(const_cast<Bitmap*>(&src)), dc(&dest);
  sdc.SetBkColor(PixelToColorRef(src.Pixel(0, 0)));
  std::vector<uint32_t> a(size_t(kW) * kH, 1), b(size_t(kW) * kH);
  SideBySide(
      state, [&] { dc.BitBlt(0, 0, kW, kH, sdc, 0, 0, rop); },
      [&] { std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t)); });
  benchmark::DoNotOptimize(dest.Data());
  benchmark::DoNotOptimize(b.data());
}

void BM_BitBltSrcCopy_vs_memcpy(benchmark::State& state) { CopyBench(state, SRCCOPY, false); }
void BM_BitBltSrcAnd_vs_memcpy(benchmark::State& state) { CopyBench(state, SRCAND, false); }
void BM_BitBltColourToMono_vs_memcpy(benchmark::State& state) { CopyBench(state, SRCCOPY, true); }

void CurveBench(benchmark::State& state, int w, int h, int corner) {
  Bitmap dest(w + 4, h + 4);
  DeviceContext dc(&dest);
  dc.SelectPen(LogPen{PenStyle::Solid, 1, 0x0000FF});
  dc.SelectBrush(LogBrush{BrushKind::Solid, 0xFF0000, 0});
  SideBySide(
      state,
      [&] {
        if (corner < 0)
          dc.Ellipse(2, 2, 2 + w, 2 + h);
        else
          dc.RoundRect(2, 2, 2 + w, 2 + h, corner, corner);
      },
      [&] { dc.PatBlt(2, 2, w, h, PATCOPY); });
  benchmark::DoNotOptimize(dest.Data());
}

void BM_Ellipse100x100_vs_PatBlt(benchmark::State& state) { CurveBench(state, 100, 100, -1); }
void BM_RoundRect100x25c20_vs_PatBlt(benchmark::State& state) { CurveBench(state, 100, 25, 20); }

BENCHMARK(BM_PatBltSolid_vs_memset)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopy_vs_memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcAnd_vs_memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltColourToMono_vs_memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ellipse100x100_vs_PatBlt)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundRect100x25c20_vs_PatBlt)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

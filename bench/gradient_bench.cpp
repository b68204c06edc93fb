// The gradient renderer beside its physical floor, one PatBlt that fills the same W x H
// picture, at a dialog's size, a full-HD screen and a 4K screen. The counter `ratio` is gradient
// time / PatBlt time, both measured in the same iterations; `target` is the ratio the style is
// meant to stay under (fills and ellipses 4, the line fans 40), and `ms` the gradient's mean
// time, which at 1920x1080 should fit in one frame at 60 Hz (16 ms).
//
// BM_DiscRowsFloor asks how fast the rows of a disc picture could be written at all: the
// picture is painted once, cut into its runs of one colour, and written again from those runs
// with a plain exact writer (one 8-pixel store for a run of up to eight pixels), rows that
// repeat an earlier one, as they are or backwards, being copied as the renderer copies them.
// Nothing is worked out there: no trace, no spans. `ratio` is that writer against PatBlt,
// `paint_ratio` the whole paint, and `one_store_ratio` a single 8-pixel store per run, which is
// not the picture (long runs are cut short) but counts what the stores alone cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "decoration/GradientRenderer.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/internal/PixelOps.h"

namespace {
using namespace zun;
using namespace zun::platform;

constexpr int kN = 64;
constexpr struct { int w, h; } kSizes[] = {{367, 187}, {1920, 1080}, {3840, 2160}};

// A W x H surface with one gradient style to paint on it, and the benchmark labelled with both.
struct Surface {
  TFStyle style;
  int W, H;
  Bitmap dest;
  DeviceContext dc;
  std::vector<std::string> between;

  Surface(benchmark::State& state, TFStyle s, int w, int h)
      : style(s), W(w), H(h), dest(w, h), dc(&dest) {
    state.SetLabel(std::string(EnumToName(kFStyleNames, style)) + " " + std::to_string(W) + "x" +
                   std::to_string(H));
    dc.SelectBrush(LogBrush{BrushKind::Solid, clSilver, HS_HORIZONTAL});
  }
  void Paint() {
    PaintGradientSettings({style, clSilver, clGray, kN}, between, &dc, W, H, clBtnFace, true);
  }
  void PatBlt() { dc.PatBlt(0, 0, W, H, PATCOPY); }
};

void BM_PaintGradient(benchmark::State& state) {
  const TFStyle style = TFStyle(state.range(0));
  const auto [W, H] = kSizes[state.range(1)];
  Surface s(state, style, W, H);
  const auto [gradient, patblt] = bench::MeasureTotals(
      state,
      [&] {
        s.Paint();
        benchmark::ClobberMemory();
      },
      [&] {
        s.PatBlt();
        benchmark::ClobberMemory();
      });
  benchmark::DoNotOptimize(s.dest.Data());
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

// A picture as its rows' runs: row y is a copy of row `source` (forwards or backwards) or the
// runs first..last-1, run k covering the columns starts[k]..starts[k+1]-1 (the row's end for its
// last run) in colours[k].
struct RunPlan {
  struct Row {
    enum Kind { Runs, Copy, Reversed } kind = Runs;
    int source = 0;
    size_t first = 0, last = 0;
  };
  int width = 0;
  std::vector<Row> rows;
  std::vector<int32_t> starts;
  std::vector<uint32_t> colours;

  explicit RunPlan(const Bitmap& b) : width(b.Width()) {
    const size_t w = size_t(width);
    std::vector<uint32_t> back(w);
    for (int y = 0; y < b.Height(); ++y) {
      const uint32_t* row = b.Row(y);
      Row r;
      for (int j = 0; j < y && r.kind == Row::Runs; ++j) {
        const uint32_t* other = b.Row(j);
        for (size_t x = 0; x < w; ++x) back[x] = other[w - 1 - x];
        if (std::memcmp(row, other, w * sizeof(uint32_t)) == 0)
          r = Row{Row::Copy, j, 0, 0};
        else if (std::memcmp(row, back.data(), w * sizeof(uint32_t)) == 0)
          r = Row{Row::Reversed, j, 0, 0};
      }
      if (r.kind == Row::Runs) {
        r.first = starts.size();
        for (size_t x = 0; x < w; ++x) {
          if (x > 0 && row[x] == row[x - 1]) continue;
          starts.push_back(int32_t(x));
          colours.push_back(row[x]);
        }
        r.last = starts.size();
      }
      rows.push_back(r);
    }
  }
};

// Eight pixels of the colour at v from d on (spread from memory: AVX cannot spread a register).
struct PlainStore {
  void operator()(uint32_t* d, const uint32_t* v) const {
    for (int k = 0; k < 8; ++k) d[k] = *v;
  }
};
#if defined(ZUN_SIMD_X86)
struct AvxStore {
  __attribute__((target("avx"))) void operator()(uint32_t* d, const uint32_t* v) const {
    _mm256_storeu_ps(reinterpret_cast<float*>(d),
                     _mm256_broadcast_ss(reinterpret_cast<const float*>(v)));
  }
};
#endif

// The rows of the plan into b. Exact: every run is written as one 8-pixel store reaching into
// the runs after it, which overwrite it, or as 8-pixel stores with the last one ending at the
// run's end; a run too near the row's end for that is written pixel by pixel. With `oneStore`,
// every run is a single 8-pixel store instead, which cuts long runs short.
template <class Store8>
void WriteRuns(const RunPlan& plan, Bitmap& b, bool oneStore, Store8 store8) {
  const int64_t w = plan.width;
  for (size_t y = 0; y < plan.rows.size(); ++y) {
    const RunPlan::Row& r = plan.rows[y];
    uint32_t* row = b.Row(int32_t(y));
    if (r.kind == RunPlan::Row::Copy) {
      std::memcpy(row, b.Row(r.source), size_t(w) * sizeof(uint32_t));
      continue;
    }
    if (r.kind == RunPlan::Row::Reversed) {
      pixelops::Reverse(row, b.Row(r.source), size_t(w));
      continue;
    }
    const int32_t* starts = plan.starts.data();
    const uint32_t* colours = plan.colours.data();
    for (size_t k = r.first; k < r.last; ++k) {
      const int64_t from = starts[k], to = k + 1 < r.last ? starts[k + 1] : w;
      const uint32_t* v = colours + k;
      if (oneStore) {
        store8(row + std::min<int64_t>(from, w - 8), v);
      } else if (from + 8 > w) {
        for (int64_t x = from; x < to; ++x) row[x] = *v;
      } else if (to - from <= 8) {
        store8(row + from, v);
      } else {
        for (int64_t x = from; x + 8 < to; x += 8) store8(row + x, v);
        store8(row + to - 8, v);
      }
    }
  }
}

#if defined(ZUN_SIMD_X86)
__attribute__((target("avx"), flatten)) void WriteRunsAvx(const RunPlan& plan, Bitmap& b,
                                                          bool oneStore) {
  WriteRuns(plan, b, oneStore, AvxStore{});
}
#endif

void WriteRunsBest(const RunPlan& plan, Bitmap& b, bool oneStore) {
#if defined(ZUN_SIMD_X86)
  if (simd::Has(simd::Level::Avx2)) return WriteRunsAvx(plan, b, oneStore);
#endif
  WriteRuns(plan, b, oneStore, PlainStore{});
}

void BM_DiscRowsFloor(benchmark::State& state) {
  static constexpr TFStyle kStyles[] = {TFStyle::RoundMiddle, TFStyle::Singleflash,
                                        TFStyle::DoppelFlash};
  Surface s(state, kStyles[state.range(0)], kSizes[0].w, kSizes[0].h);
  Bitmap& dest = s.dest;
  s.Paint();
  const Bitmap picture = dest;
  const RunPlan plan(picture);
  dest.Fill(0xFFFFFF);
  WriteRunsBest(plan, dest, false);
  if (!(dest == picture)) {
    state.SkipWithError("the runs do not give the picture back");
    return;
  }
  // Run one after the other in every iteration; the benchmark's time is the first one's.
  const std::function<void()> steps[] = {
      [&] { WriteRunsBest(plan, dest, false); }, [&] { s.Paint(); },
      [&] { WriteRunsBest(plan, dest, true); }, [&] { s.PatBlt(); }};
  double seconds[4] = {};
  for (auto _ : state) {
    for (size_t k = 0; k < 4; ++k) {
      const auto t0 = std::chrono::steady_clock::now();
      steps[k]();
      benchmark::ClobberMemory();
      const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      seconds[k] += t;
      if (k == 0) state.SetIterationTime(t);
    }
  }
  benchmark::DoNotOptimize(dest.Data());
  if (seconds[3] > 0) {
    state.counters["ratio"] = seconds[0] / seconds[3];
    state.counters["paint_ratio"] = seconds[1] / seconds[3];
    state.counters["one_store_ratio"] = seconds[2] / seconds[3];
  }
  state.counters["runs"] = double(plan.starts.size());
}

BENCHMARK(BM_DiscRowsFloor)
    ->DenseRange(0, 2)
    ->ArgNames({"style"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

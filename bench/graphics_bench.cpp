// The device context's raster paths beside their physical floors, measured in the same
// iterations: each benchmark reports `ratio` = primitive time / baseline time. PatBlt is set
// against memset of the same bytes and the copies against memcpy (goal for both: <= 1.3, for
// SRCCOPY <= 1.1); the curves are set against a PatBlt of their box; long lines against stores
// to the same pixels from a precomputed list, with their time per pixel (goal: <= 1 ns).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/DC.h"
#include "platform/graphics/internal/Raster.h"
#include "platform/graphics/internal/SimdLevel.h"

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

constexpr struct { int w, h; } kSizes[] = {{kW, kH}, {1920, 1080}, {3840, 2160}};

// A whole-surface copy at a dialog's size, full HD and 4K.
void BM_BitBltSrcCopySized_vs_memcpy(benchmark::State& state) {
  const auto [w, h] = kSizes[state.range(0)];
  state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
  const Bitmap src = Noise(w, h);
  Bitmap dest(w, h);
  DeviceContext sdc(const_cast<Bitmap*>(&src)), dc(&dest);
  // memcpy between buffers of the bitmaps' own kind of memory (huge pages for the large ones).
  std::vector<uint32_t, PixelAllocator<uint32_t>> a(size_t(w) * h, 1), b(size_t(w) * h);
  SideBySide(
      state, [&] { dc.BitBlt(0, 0, w, h, sdc, 0, 0, SRCCOPY); },
      [&] { std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t)); });
  state.counters["target"] = 1.1;
  benchmark::DoNotOptimize(dest.Data());
  benchmark::DoNotOptimize(b.data());
}

// Long lines across a surface, drawn with LineTo; the baseline writes the same pixels from a
// list of their addresses made beforehand, so `ratio` is LineTo's time over that of its bare
// stores, and `ns_per_pixel` its time per pixel (goal: <= 1 ns). The lines are
//   kind 0: a fan through the centre at slopes from flat to steep, in both directions, as the
//           gradient's line styles draw them;
//   kind 1: shallow lines (slope 1/8, rightwards and leftwards): runs of pixels along rows;
//   kind 2: steep lines (slope 8, down and up): one pixel a row.
// At 367x187 the surface stays in the L2 cache; at 1920x1080 and 3840x2160 it does not, and
// every pixel of a steep line is a store to another cache line (often another page), so both
// sides wait for memory there: the bare stores themselves take more than a nanosecond.
void BM_LineToLong_vs_stores(benchmark::State& state) {
  const auto [w, h] = kSizes[state.range(0)];
  const int kind = int(state.range(1));
  static const char* const kKinds[] = {"fan", "shallow", "steep"};
  state.SetLabel(std::string(kKinds[kind]) + " " + std::to_string(w) + "x" + std::to_string(h));
  Bitmap dest(w, h);
  DeviceContext dc(&dest);
  dc.SelectPen(LogPen{PenStyle::Solid, 1, 0x336699});
  struct Seg {
    int x1, y1, x2, y2;
  };
  std::vector<Seg> lines;
  if (kind == 0) {
    const int every = std::max(1, w / 40);
    for (int j = 0; j <= w; j += every) lines.push_back({j, 0, w - j, h});
    for (int k = 0; k <= h; k += every) lines.push_back({0, k, w, h - k});
  } else if (kind == 1) {
    const int rise = w / 8, every = std::max(1, (h - rise) / 40);
    for (int k = 0; k + rise < h; k += every)
      lines.push_back(k % 2 ? Seg{0, k, w, k + rise} : Seg{w - 1, k, -1, k + rise});
  } else {
    const int run = h / 8, every = std::max(1, (w - run) / 40);
    for (int j = 0; j + run < w; j += every)
      lines.push_back(j % 2 ? Seg{j, 0, j + run, h} : Seg{j, h - 1, j + run, -1});
  }
  // Pixel addresses, taken from what LineTo draws so that both sides touch the same memory.
  std::vector<uint32_t*> where;
  for (const Seg& s : lines) {
    dest.Fill(0xFFFFFF);
    dc.MoveTo(s.x1, s.y1);
    dc.LineTo(s.x2, s.y2);
    for (int y = 0; y < h; ++y) {
      uint32_t* row = dest.Row(y);
      for (int x = 0; x < w; ++x)
        if (row[x] != 0xFFFFFF) where.push_back(row + x);
    }
  }
  const uint32_t v = 0x123456;
  const auto [lineSeconds, storeSeconds] = zun::bench::MeasureTotals(
      state,
      [&] {
        for (const Seg& s : lines) {
          dc.MoveTo(s.x1, s.y1);
          dc.LineTo(s.x2, s.y2);
        }
        benchmark::ClobberMemory();
      },
      [&] {
        for (uint32_t* p : where) *p = v;
        benchmark::ClobberMemory();
      });
  const double pixels = double(where.size()) * double(state.iterations());
  state.counters["ratio"] = storeSeconds > 0 ? lineSeconds / storeSeconds : 0;
  state.counters["ns_per_pixel"] = pixels > 0 ? 1e9 * lineSeconds / pixels : 0;
  state.counters["stores_ns_per_pixel"] = pixels > 0 ? 1e9 * storeSeconds / pixels : 0;
  state.counters["target_ns"] = 1;
  benchmark::DoNotOptimize(dest.Data());
}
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

// The boundaries of 64 discs shrinking towards the centre of a W x H picture, as a gradient of 64
// bands draws them, traced in one batch (arg lanes: 0 the machine's level, 1 one at a time, 2
// AVX2, 3 AVX-512) against one ellipse after the other.
void BM_EllipseBatch_vs_OneAtATime(benchmark::State& state) {
  using simd::Level;
  const Level machine = simd::MachineLevel();
  const Level level =
      std::array{machine, Level::Sse2, Level::Avx2, Level::Avx512}[size_t(state.range(0))];
  if (level > machine) {
    state.SkipWithError("this processor lacks those lanes");
    return;
  }
  const simd::ScopedLevel scoped(level);
  const int W = state.range(1) ? 1920 : kW, H = state.range(1) ? 1080 : kH;
  std::vector<raster::EllipseBox> boxes;
  size_t at = 0;
  for (int k = 0; k < 64; ++k) {
    const int64_t w = W - W * k / 64, h = H - H * k / 64;
    boxes.push_back(raster::EllipseBox{w, h, at});
    at += size_t(h - h / 2);
  }
  std::vector<int32_t> out(at);
  SideBySide(
      state, [&] { raster::EllipseLowerExtents(boxes.data(), boxes.size(), out.data()); },
      [&] {
        for (const raster::EllipseBox& b : boxes)
          raster::EllipseLowerExtents(b.w, b.h, out.data() + b.at);
      });
}

BENCHMARK(BM_PatBltSolid_vs_memset)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopy_vs_memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopySized_vs_memcpy)
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LineToLong_vs_stores)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->ArgNames({"size", "kind"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcAnd_vs_memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltColourToMono_vs_memcpy)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ellipse100x100_vs_PatBlt)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoundRect100x25c20_vs_PatBlt)->UseManualTime()->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_EllipseBatch_vs_OneAtATime)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->ArgNames({"lanes", "size"})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

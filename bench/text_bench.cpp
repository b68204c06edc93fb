// Text drawing beside its baselines, timed alternately in the same run.
//   BM_DrawTextWarm: a 30-character line in an 11-pixel font with the glyph cache warm, against
//     rendering the same glyphs with FreeType afresh; "speedup" = FreeType's time / DrawText's.
//   BM_DrawTextWordBreak: a 200-character paragraph wrapped in a 150-pixel-wide rectangle,
//     against drawing the same text on one line; "ratio" = wrapped / one line.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchSupport.h"
#include "platform/graphics/DC.h"

namespace {
using namespace zun::platform;
using zun::bench::MeasureTotals;

LogFont ElevenPixels() {
  LogFont f;
  f.Name = "DejaVu Sans";
  f.Height = -11;
  return f;
}

void BM_DrawTextWarm(benchmark::State& state) {
  const std::string text = "The quick brown fox jumps over";  // 30 characters
  Bitmap dest(240, 20);
  DeviceContext dc(&dest);
  dc.SelectFont(ElevenPixels());
  dc.SetBkMode(TRANSPARENT);
  TRect warm{0, 0, 240, 20};
  dc.DrawText(text, warm, DT_SINGLELINE);  // fills the cache
  FontInstance& fi = dc.RealisedFont();
  const std::u32string cps = DecodeUtf8(text);
  auto [op, base] = MeasureTotals(
      state,
      [&] {
        TRect r{0, 0, 240, 20};
        benchmark::DoNotOptimize(dc.DrawText(text, r, DT_LEFT | DT_VCENTER | DT_SINGLELINE));
      },
      [&] {
        for (char32_t cp : cps) {
          Glyph g = fi.RenderFresh(cp);
          benchmark::DoNotOptimize(g.mask.data());
        }
      });
  state.counters["speedup"] = op > 0 ? base / op : 0;
}
BENCHMARK(BM_DrawTextWarm)->UseManualTime();

void BM_DrawTextWordBreak(benchmark::State& state) {
  std::string text;
  const std::string words[] = {"decorated ", "panels ", "draw ",        "their ", "captions ",
                               "with ",      "three ",  "dimensional ", "text "};
  for (size_t i = 0; text.size() < 200; ++i) text += words[i % 9];
  text.resize(200);
  Bitmap dest(400, 300);
  DeviceContext dc(&dest);
  dc.SelectFont(ElevenPixels());
  dc.SetBkMode(TRANSPARENT);
  zun::bench::Measure(
      state,
      [&] {
        TRect r{0, 0, 150, 300};
        benchmark::DoNotOptimize(dc.DrawText(text, r, DT_LEFT | DT_WORDBREAK));
      },
      [&] {
        TRect r{0, 0, 150, 20};
        benchmark::DoNotOptimize(dc.DrawText(text, r, DT_LEFT | DT_SINGLELINE | DT_NOCLIP));
      });
}
BENCHMARK(BM_DrawTextWordBreak)->UseManualTime();

}  // namespace

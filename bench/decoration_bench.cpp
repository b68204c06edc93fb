// The decoration renderers beside the plain raster work they stand for, timed in the same run;
// the counter "ratio" is the renderer's time over its baseline's.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "decoration/FrameRenderer.h"
#include "decoration/TextureRenderer.h"
#include "decoration/ZunClasses.h"

namespace {
using namespace zun;
using namespace zun::platform;
using bench::Measure;

Bitmap Picture(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.Row(y)[x] = uint32_t((x * 7 + y * 3) % 5 == 0 ? 0x00FF00 : x * y);
  return b;
}

// Baseline: PatBlt of the four bands the frame covers.
void BM_DrawFrame(benchmark::State& state) {
  const auto style = TFrameStyle(state.range(0));
  Bitmap dest(367, 187);
  DeviceContext dc(&dest);
  const int fw = 2, offset = 2, total = FrameTotalWidth(style, fw, offset);
  int ringsLeft = 0;
  Measure(
      state,
      [&] {
        TRect r{0, 0, 367, 187};
        DrawFrameSettings({.style = style, .frameWidth = fw, .offset = offset}, ringsLeft, &dc, r);
        benchmark::DoNotOptimize(r);
      },
      [&] {
        dc.SelectBrush(LogBrush{BrushKind::Solid, 0x808080});
        dc.PatBlt(0, 0, 367, total, PATCOPY);
        dc.PatBlt(0, 187 - total, 367, total, PATCOPY);
        dc.PatBlt(0, total, total, 187 - 2 * total, PATCOPY);
        dc.PatBlt(367 - total, total, total, 187 - 2 * total, PATCOPY);
      });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_DrawFrame)->DenseRange(0, 8)->UseManualTime();

// A frame 2000000000 rings wide around a 2e9 square of which a 200 x 100 surface shows the
// middle: its edges never all cross the surface, and the rings that cannot reach it are stepped
// over. Baseline: the same style around the surface itself, 300 rings wide: about as many rings
// as reach the surface from the huge frame, each drawn on it as far as it gets.
void BM_DrawHugeFrameOnSmallSurface(benchmark::State& state) {
  const auto style = TFrameStyle(state.range(0));
  Bitmap dest(200, 100);
  DeviceContext dc(&dest);
  dc.SetViewportOrg(-1000000000, -1000000000);
  int ringsLeft = 0;
  const auto frame = [&](TRect r, int fw) {
    DrawFrameSettings({.style = style, .frameWidth = fw}, ringsLeft, &dc, r);
    benchmark::DoNotOptimize(r);
  };
  Measure(
      state,
      [&] {
        frame(TRect{0, 0, 2000000000, 2000000000}, 2000000000);
      },
      [&] { frame(Bounds(1000000000, 1000000000, 200, 100), 300); });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_DrawHugeFrameOnSmallSurface)
    ->Arg(int(TFrameStyle::frameRaised))
    ->Arg(int(TFrameStyle::frameFramedUp))
    ->UseManualTime();

// Baseline: eight plain SRCCOPY blits of the same size.
void BM_DrawTransparent(benchmark::State& state) {
  const Bitmap pic = Picture(100, 25);
  Bitmap dest(367, 187), src = pic;
  DeviceContext dc(&dest), sdc(&src);
  Measure(
      state, [&] { DrawTransparent(&dc, pic, 20, 30, RGB(0, 0xFF, 0)); },
      [&] {
        for (int i = 0; i < 8; ++i) dc.BitBlt(20, 30, 100, 25, sdc, 0, 0, SRCCOPY);
      });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_DrawTransparent)->UseManualTime();

// Baseline: one SRCCOPY of the whole rectangle.
void BM_PaintTextureTile(benchmark::State& state) {
  const Bitmap tile = Picture(32, 32);
  Bitmap dest(367, 187), full = Picture(367, 187);
  DeviceContext dc(&dest), fdc(&full);
  Measure(
      state,
      [&] {
        PaintTextureSettings(tile, {TImgStyle::isTile, clNone, clBtnFace}, &dc, 367, 187, 0);
      },
      [&] { dc.BitBlt(0, 0, 367, 187, fdc, 0, 0, SRCCOPY); });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_PaintTextureTile)->UseManualTime();

// A 20-character caption with a new TFont3D's settings (raised, Offset 1, a one-copy trail on
// the shadow side: four copies); baseline: one plain DrawText of it in the same font.
void BM_Draw3DText(benchmark::State& state) {
  const std::string caption = "Zun Component Suite!";
  const uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS;
  const TRect rect{0, 0, 367, 187};
  const TFont3D font3D(nullptr);
  const TFont font;
  Bitmap dest(367, 187);
  DeviceContext dc(&dest);
  dc.SelectFont(font.ToLogFont());
  dc.SetBkMode(TRANSPARENT);
  Measure(
      state, [&] { Draw3DText(font3D, font, &dc, rect, caption, flags); },
      [&] {
        TRect r = rect;
        dc.DrawText(caption, r, flags);
      });
  benchmark::DoNotOptimize(dest.Data());
}
BENCHMARK(BM_Draw3DText)->UseManualTime();

}  // namespace

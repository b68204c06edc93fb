// The flat button's paint beside the raster work it cannot do without, timed in the same run;
// the counter "ratio" is the paint's time over its baseline's.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "controls/ZunTOffice97Btn.h"

namespace {
using namespace zun;
using namespace zun::platform;
using bench::Measure;

// One paint of a 100 x 25 button in the given state (range 0: normal, hot, down), with a
// gradient face and, for range 1 = 1, a caption. Baseline: what any paint of this design must
// do, three new white pictures of the button's size, the snapshot and the final copy.
void BM_PaintOffice97Btn(benchmark::State& state) {
  const int which = int(state.range(0));
  const bool inside = which >= 1, pressed = which == 2;
  TComponentPtr<TOffice97Btn> button(new TOffice97Btn(nullptr));
  TComponentPtr<TBackground> background(new TBackground(nullptr));
  button->SetBackground(background.get());
  button->SetCaption(state.range(1) ? "Press me" : "");
  const int W = button->Width(), H = button->Height();
  Bitmap surface(W, H);
  DeviceContext dc(&surface);
  Measure(
      state, [&] { PaintOffice97Btn(*button, &dc, inside, pressed, pressed ? 1 : 0); },
      [&] {
        Bitmap face(W, H), mask(W, H), result(W, H);
        DeviceContext rdc(&result);
        rdc.BitBlt(0, 0, W, H, dc, 0, 0, SRCCOPY);
        dc.BitBlt(0, 0, W, H, rdc, 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(face.Row(0));
        benchmark::DoNotOptimize(mask.Row(0));
      });
  benchmark::DoNotOptimize(surface.Row(0));
}
BENCHMARK(BM_PaintOffice97Btn)->ArgsProduct({{0, 1, 2}, {0, 1}})->UseManualTime();

// A 16000 x 16000 button on a 200 x 100 form composes only what the form shows. Baseline: a
// gradient of the button's size on the same surface, which has always painted only that part.
// Besides the time's "ratio", "peak_ratio" is the peak resident size of one paint over the
// baseline's (the whole button's pictures once took gigabytes).
void BM_PaintHugeOffice97BtnOnSmallForm(benchmark::State& state) {
  constexpr int kSide = 16000;
  TComponentPtr<TOffice97Btn> button(new TOffice97Btn(nullptr));
  button->SetBounds(0, 0, kSide, kSide);
  button->SetCaption("Press me");
  TComponentPtr<TBackground> background(new TBackground(nullptr));
  const TGradient& gradient = *background->Gradient();
  Bitmap surface(200, 100);
  DeviceContext dc(&surface);
  const auto paint = [&] { PaintOffice97Btn(*button, &dc, true, false, 0); };
  const auto baseline = [&] {
    PaintGradient(gradient, &dc, kSide, kSide, *gradient.ColorsInbetween(), clBlack, true);
  };
  Measure(state, paint, baseline);
  bench::ReportPeaks(state, paint, baseline);
  benchmark::DoNotOptimize(surface.Row(0));
}
BENCHMARK(BM_PaintHugeOffice97BtnOnSmallForm)->UseManualTime();

}  // namespace

// The multi label's paint beside the decoration entries it is made of, called directly on the
// same surface in the same run; the counter "ratio" is the paint's time over its baseline's, so
// it shows what the control itself adds to the renderers.
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "controls/ZunTMultiLabel.h"

namespace {
using namespace zun;
using namespace zun::platform;
using bench::Measure;

// A 160 x 40 opaque label with a gradient background and a raised frame of width 2; range 0 = 1
// fills the caption's letters from a second background instead of drawing them in 3D.
void BM_PaintMultiLabel(benchmark::State& state) {
  const bool letters = state.range(0) != 0;
  TComponentPtr<TMultiLabel> label(new TMultiLabel(nullptr));
  TComponentPtr<TBackground> back(new TBackground(nullptr));
  TComponentPtr<TBackground> fill(new TBackground(nullptr));
  fill->Gradient()->SetFillStyle(TFStyle::Vertical);
  label->SetBounds(0, 0, 160, 40);
  label->SetCaption("Zun Component Collection");
  label->SetWordWrap(true);
  label->Frame()->SetFrameStyle(TFrameStyle::frameRaised);
  label->Frame()->SetFrameWidth(2);
  label->SetBackground(back.get());
  if (letters) label->SetFontBackground(fill.get());
  const int W = label->Width(), H = label->Height();
  const uint32_t flags = DT_EXPANDTABS | DT_WORDBREAK;
  Bitmap surface(W, H);
  DeviceContext dc(&surface);
  TCanvas canvas(&dc);
  Measure(
      state, [&] { label->PaintOn(dc); },
      [&] {
        canvas.Brush()->SetColor(label->Color());
        canvas.Brush()->SetStyle(bsSolid);
        canvas.FillRect(Rect(0, 0, W, H));
        PaintBackground(*back, canvas.Handle(), W, H, true);
        canvas.Brush()->SetStyle(bsClear);
        const TRect inner = Rect(2, 2, W - 2, H - 2);
        if (letters)
          DrawBackgroundText(*fill, *label->Font3D(), *label->Font(), canvas, inner,
                             label->Caption(), flags);
        else
          Draw3DText(*label->Font3D(), *label->Font(), canvas.Handle(), inner, label->Caption(),
                     flags);
        TRect r = Rect(0, 0, W, H);
        DrawFrame(*label->Frame(), canvas.Handle(), r);
      });
  benchmark::DoNotOptimize(surface.Row(0));
  // The label goes first, leaving its backgrounds' clients.
  label.reset();
}
BENCHMARK(BM_PaintMultiLabel)->Arg(0)->Arg(1)->UseManualTime();

}  // namespace

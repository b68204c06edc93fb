// The multi panel of the about dialog (a 64-colour gradient background, a lowered and a raised
// frame, a bold 3D caption) repainted through the message loop, beside the same drawing
// entries called straight on a bitmap of its size in the same iterations (ratio = loop /
// entries: what the base panel's own paint, the canvas and the paint cycle add).
#include <benchmark/benchmark.h>

#include "bench/BenchSupport.h"
#include "controls/ZunTMultiPanel.h"
#include "platform/forms/Application.h"
#include "platform/forms/Forms.h"

namespace {
using namespace zun;
using namespace zun::platform;
using bench::MeasureClobbered;

struct Page {
  TComponentPtr<TForm> form{new TForm(nullptr)};
  TBackground* background = nullptr;
  TMultiPanel* panel = nullptr;
  Page() {
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 367, 187);
    background = new TBackground(form.get());
    background->Gradient()->SetBeginColor(clNavy);
    background->Gradient()->SetEndColor(clWhite);
    background->Gradient()->SetNoOfColors(64);
    panel = new TMultiPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alClient);
    panel->SetBackground(background);
    panel->FrameOuter()->SetFrameStyle(TFrameStyle::frameLowered);
    for (TFrame* f : {panel->FrameOuter(), panel->FrameInner()}) {
      f->SetHighlight(clWhite);
      f->SetShadow(clBlack);
    }
    panel->Font()->SetName("DejaVu Sans");
    panel->Font()->SetHeight(-16);
    panel->Font()->SetStyle(fsBold);
    panel->SetCaption("Zun Component Collection");
    form->Show();
    Application().ProcessMessages();
  }
};

void BM_AboutPageRepaint(benchmark::State& state) {
  Page page;
  Bitmap direct(367, 187);
  DeviceContext dc(&direct);
  TFrame outer(nullptr), inner(nullptr);
  outer.Assign(page.panel->FrameOuter());
  inner.Assign(page.panel->FrameInner());
  MeasureClobbered(
      state,
      [&] {
        page.panel->Invalidate();
        Application().ProcessMessages();
      },
      [&] {
        PaintBackground(*page.background, &dc, 367, 187, true);
        TRect r = Rect(0, 0, 367, 187);
        DrawFrame(outer, &dc, r);
        DrawFrame(inner, &dc, r);
        Draw3DText(*page.panel->Font3D(), *page.panel->Font(), &dc, r, page.panel->Caption(),
                   DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_EXPANDTABS);
      });
  benchmark::DoNotOptimize(direct.Data());
}
BENCHMARK(BM_AboutPageRepaint)->UseManualTime();

}  // namespace

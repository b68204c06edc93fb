// The paint cycle beside the drawing it delivers, measured in the same iterations:
// - a whole dialog-sized form repainted through the message loop (a panel, and windowless
//   children on it), against the same fills made straight on a context (ratio = loop / fills:
//   the cost of invalidation, region clipping and dispatch);
// - two far-apart children repainted, whose update region is two rectangles, against their two
//   fills (ratio as above: the cost of keeping the rest of the bounding box untouched).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/BenchSupport.h"
#include "platform/forms/Application.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"

namespace {
using namespace zun::platform;
using zun::bench::MeasureClobbered;

class TFill : public TGraphicControl {
 public:
  explicit TFill(TComponent* owner) : TGraphicControl(owner) {}

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
  }
};

struct Dialog {
  TComponentPtr<TForm> form{new TForm(nullptr)};
  TPanel* panel = nullptr;
  std::vector<TFill*> fills;
  Dialog() {
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 375, 215);
    panel = new TPanel(form.get());
    panel->SetParent(form.get());
    panel->SetAlign(alClient);
    for (int i = 0; i < 12; ++i) {
      auto* f = new TFill(form.get());
      f->SetBounds(8 + (i % 4) * 90, 8 + (i / 4) * 66, 80, 58);
      f->SetColor(i & 1 ? clNavy : clYellow);
      f->SetParent(panel);
      fills.push_back(f);
    }
    form->Show();
    Application().ProcessMessages();
  }
};

void FillDirect(DeviceContext& dc, const TRect& r, TColor c) {
  dc.FillRect(r, LogBrush{BrushKind::Solid, ColorToRGB(c), 0});
}

void BM_WholeFormRepaint(benchmark::State& state) {
  Dialog d;
  Bitmap direct(375, 215);
  DeviceContext dc(&direct);
  MeasureClobbered(
      state,
      [&] {
        d.panel->Invalidate();
        for (TFill* f : d.fills) f->Invalidate();
        Application().ProcessMessages();
      },
      [&] {
        FillDirect(dc, Rect(0, 0, 375, 215), clBtnFace);
        for (TFill* f : d.fills) FillDirect(dc, f->BoundsRect(), f->Color());
      });
  benchmark::DoNotOptimize(direct.Data());
}
BENCHMARK(BM_WholeFormRepaint)->UseManualTime();

void BM_TwoChildrenRepaint(benchmark::State& state) {
  Dialog d;
  Bitmap direct(375, 215);
  DeviceContext dc(&direct);
  TFill* a = d.fills.front();
  TFill* b = d.fills.back();
  MeasureClobbered(
      state,
      [&] {
        a->Invalidate();
        b->Invalidate();
        Application().ProcessMessages();
      },
      [&] {
        FillDirect(dc, a->BoundsRect(), clBtnFace);
        FillDirect(dc, a->BoundsRect(), a->Color());
        FillDirect(dc, b->BoundsRect(), clBtnFace);
        FillDirect(dc, b->BoundsRect(), b->Color());
      });
  benchmark::DoNotOptimize(direct.Data());
}
BENCHMARK(BM_TwoChildrenRepaint)->UseManualTime();

}  // namespace

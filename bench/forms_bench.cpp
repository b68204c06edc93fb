// The paint cycle beside the drawing it delivers, measured in the same iterations:
// - a whole dialog-sized form repainted through the message loop (a panel, and windowless
//   children on it), against the same fills made straight on a context (ratio = loop / fills:
//   the cost of invalidation, region clipping and dispatch);
// - two far-apart children repainted, whose update region is two rectangles, against their two
//   fills (ratio as above: the cost of keeping the rest of the bounding box untouched).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "platform/forms/Application.h"
#include "platform/forms/ExtCtrls.h"
#include "platform/forms/Forms.h"

namespace {
using namespace zun::platform;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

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
  double loop = 0, bare = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    d.panel->Invalidate();
    for (TFill* f : d.fills) f->Invalidate();
    Application().ProcessMessages();
    auto t1 = Clock::now();
    FillDirect(dc, Rect(0, 0, 375, 215), clBtnFace);
    for (TFill* f : d.fills) FillDirect(dc, f->BoundsRect(), f->Color());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    loop += Seconds(t0, t1);
    bare += Seconds(t1, t2);
  }
  benchmark::DoNotOptimize(direct.Data());
  state.counters["ratio"] = bare > 0 ? loop / bare : 0;
}
BENCHMARK(BM_WholeFormRepaint);

void BM_TwoChildrenRepaint(benchmark::State& state) {
  Dialog d;
  Bitmap direct(375, 215);
  DeviceContext dc(&direct);
  TFill* a = d.fills.front();
  TFill* b = d.fills.back();
  double loop = 0, bare = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    a->Invalidate();
    b->Invalidate();
    Application().ProcessMessages();
    auto t1 = Clock::now();
    FillDirect(dc, a->BoundsRect(), clBtnFace);
    FillDirect(dc, a->BoundsRect(), a->Color());
    FillDirect(dc, b->BoundsRect(), clBtnFace);
    FillDirect(dc, b->BoundsRect(), b->Color());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    loop += Seconds(t0, t1);
    bare += Seconds(t1, t2);
  }
  benchmark::DoNotOptimize(direct.Data());
  state.counters["ratio"] = bare > 0 ? loop / bare : 0;
}
BENCHMARK(BM_TwoChildrenRepaint);

}  // namespace

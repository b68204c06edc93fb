// The paint cycle beside the drawing it delivers, measured in the same iterations:
// - a whole dialog-sized form repainted through the message loop (a panel, and windowless
//   children on it), against the same fills made straight on a context (ratio = loop / fills:
//   the cost of invalidation, region clipping and dispatch);
// - two far-apart children repainted, whose update region is two rectangles, against their two
//   fills (ratio as above: the cost of keeping the rest of the bounding box untouched);
// - a flat form of 1000, 2000 and 4000 panels read, shown and painted, against reading the same
//   layout alone with no window made (ratio = show / read: it stays flat while creating the
//   windows grows with their number as reading does).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/classes/Streaming.h"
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

// A form holding n panels side by side, none inside another.
std::string FlatFormLayout(int n) {
  std::string s =
      "object Flat: TForm\r\n  BorderStyle = bsNone\r\n  ClientWidth = 800\r\n"
      "  ClientHeight = 600\r\n";
  for (int i = 0; i < n; ++i) {
    s += "  object Panel" + std::to_string(i) + ": TPanel\r\n";
    s += "    Left = " + std::to_string(i % 80 * 10) + "\r\n";
    s += "    Top = " + std::to_string(i / 80 % 60 * 10) + "\r\n";
    s += "    Width = 10\r\n    Height = 10\r\n  end\r\n";
  }
  return s + "end\r\n";
}

void BM_ShowFlatForm(benchmark::State& state) {
  const std::string text = FlatFormLayout(int(state.range(0)));
  TComponentPtr<TComponent> shown, read;
  zun::bench::Measure(
      state,
      [&] {
        shown.reset(CreateFromLayout(text));
        static_cast<TForm*>(shown.get())->Show();
        Application().ProcessMessages();
      },
      [&] {
        read.reset(CreateFromLayout(text));
        benchmark::DoNotOptimize(read.get());
      },
      [&] {
        shown.reset();
        read.reset();
      });
}
BENCHMARK(BM_ShowFlatForm)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

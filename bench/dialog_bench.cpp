// The about dialog: building it from its layout beside parsing that layout alone, and painting
// it beside filling the same pixels, measured in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "BenchSupport.h"
#include "addin/zunregunit.h"
#include "controls/ZunTMultiPanel.h"
#include "platform/classes/Layout.h"
#include "platform/forms/Application.h"

using namespace zun;
using namespace zun::platform;

namespace {

// Making every component and calling its setters, against reading the text into the tree.
void BM_BuildDialogVsParseLayout(benchmark::State& state) {
  RegisterAddinClasses();  // the classes the dialog's layout names
  bench::Measure(
      state,
      [] {
        EnsureDialog();
        TComponent::Free(Regform);
      },
      [] { benchmark::DoNotOptimize(ParseTextLayout(RegformLayoutText())); });
}
BENCHMARK(BM_BuildDialogVsParseLayout)->UseManualTime();

// One full repaint of the shown dialog (gradients, frames, 3D title, labels, picture), against
// one memset of its picture's bytes.
void BM_PaintDialogVsMemset(benchmark::State& state) {
  RegisterAddinClasses();
  EnsureDialog();
  Regform->Show();
  Application().ProcessMessages();
  std::vector<uint32_t> pixels(size_t(Regform->ClientWidth()) * size_t(Regform->ClientHeight()));
  bench::Measure(
      state,
      [] {
        Regform->PageControl1->Invalidate();
        Regform->MultiPanel2->Invalidate();
        Application().ProcessMessages();
      },
      [&] {
        std::memset(pixels.data(), 0x5A, pixels.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(pixels.data());
      });
  TComponent::Free(Regform);
}
BENCHMARK(BM_PaintDialogVsMemset)->UseManualTime();

}  // namespace

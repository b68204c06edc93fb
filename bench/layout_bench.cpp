// Form layouts beside what they stand on, measured in the same iterations:
// - parsing a large text layout, against one memchr pass counting its lines (ratio = parse /
//   scan: the cost per input byte over touching each byte once);
// - printing the tree as text, against a memcpy of the same number of output bytes;
// - reading the layout into components, against parsing it alone (the object model's share).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "bench/BenchSupport.h"
#include "platform/classes/Streaming.h"
#include "platform/forms/Registration.h"

namespace {
using namespace zun::platform;
using zun::bench::Measure;
using zun::bench::MeasureClobbered;

// A data module with many owned modules, the shape of a large form file.
const std::string& LayoutText() {
  static const std::string text = [] {
    std::string s = "object Store: TDataModule\r\n  Tag = 1\r\n";
    for (int i = 0; i < 2000; ++i) {
      s += "  object Module" + std::to_string(i) + ": TDataModule\r\n";
      s += "    Tag = " + std::to_string(i * 37) + "\r\n";
      s += "    Left = " + std::to_string(i % 640) + "\r\n";
      s += "    Top = " + std::to_string(i % 480) + "\r\n";
      s += "  end\r\n";
    }
    return s + "end\r\n";
  }();
  return text;
}

size_t CountLines(const std::string& s) {
  size_t n = 0;
  for (const char* p = s.data();
       (p = static_cast<const char*>(std::memchr(p, '\n', size_t(s.data() + s.size() - p)))); ++p)
    ++n;
  return n;
}

void BM_ParseTextLayout(benchmark::State& state) {
  const std::string& text = LayoutText();
  TLayoutObject tree;
  Measure(
      state,
      [&] {
        tree = ParseTextLayout(text);
        benchmark::DoNotOptimize(tree.Children.data());
      },
      [&] {
        size_t lines = CountLines(text);
        benchmark::DoNotOptimize(lines);
      },
      [&] { tree = {}; });
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTextLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FormatTextLayout(benchmark::State& state) {
  const TLayoutObject tree = ParseTextLayout(LayoutText());
  std::string copy(LayoutText().size(), '\0');
  std::string out;
  MeasureClobbered(
      state,
      [&] {
        out = FormatTextLayout(tree);
        benchmark::DoNotOptimize(out.data());
      },
      [&] { std::memcpy(copy.data(), LayoutText().data(), copy.size()); }, [&] { out = {}; });
}
BENCHMARK(BM_FormatTextLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadLayoutIntoComponents(benchmark::State& state) {
  RegisterPlatformClasses();  // the layout's TDataModule
  const std::string& text = LayoutText();
  // What both made is freed outside their times.
  TComponentPtr<TComponent> root;
  TLayoutObject tree;
  Measure(
      state,
      [&] {
        root.reset(CreateFromLayout(text));
        benchmark::DoNotOptimize(root.get());
      },
      [&] {
        tree = ParseTextLayout(text);
        benchmark::DoNotOptimize(tree.Children.data());
      },
      [&] {
        root.reset();
        tree = {};
      });
}
BENCHMARK(BM_ReadLayoutIntoComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

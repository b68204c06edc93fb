// Form layouts beside what they stand on, measured in the same iterations:
// - parsing a large text layout, against one memchr pass counting its lines (ratio = parse /
//   scan: the cost per input byte over touching each byte once);
// - printing the tree as text, against a memcpy of the same number of output bytes;
// - reading the layout into components, against parsing it alone (the object model's share).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "platform/classes/Streaming.h"

namespace {
using namespace zun::platform;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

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
  double parse = 0, scan = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    TLayoutObject tree = ParseTextLayout(text);
    benchmark::DoNotOptimize(tree.Children.data());
    auto t1 = Clock::now();
    size_t lines = CountLines(text);
    benchmark::DoNotOptimize(lines);
    auto t2 = Clock::now();
    parse += Seconds(t0, t1);
    scan += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.SetBytesProcessed(int64_t(state.iterations() * text.size()));
  state.counters["ratio"] = scan > 0 ? parse / scan : 0;
}
BENCHMARK(BM_ParseTextLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_FormatTextLayout(benchmark::State& state) {
  const TLayoutObject tree = ParseTextLayout(LayoutText());
  std::string copy(LayoutText().size(), '\0');
  double format = 0, copyTime = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    std::string out = FormatTextLayout(tree);
    benchmark::DoNotOptimize(out.data());
    auto t1 = Clock::now();
    std::memcpy(copy.data(), LayoutText().data(), copy.size());
    benchmark::ClobberMemory();
    auto t2 = Clock::now();
    format += Seconds(t0, t1);
    copyTime += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["ratio"] = copyTime > 0 ? format / copyTime : 0;
}
BENCHMARK(BM_FormatTextLayout)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadLayoutIntoComponents(benchmark::State& state) {
  const std::string& text = LayoutText();
  double read = 0, parse = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    TComponentPtr<TComponent> root(CreateFromLayout(text));
    benchmark::DoNotOptimize(root.get());
    auto t1 = Clock::now();
    TLayoutObject tree = ParseTextLayout(text);
    benchmark::DoNotOptimize(tree.Children.data());
    auto t2 = Clock::now();
    root.reset();
    read += Seconds(t0, t1);
    parse += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  state.counters["ratio"] = parse > 0 ? read / parse : 0;
}
BENCHMARK(BM_ReadLayoutIntoComponents)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

#pragma once
// Timing shared by the benchmark programs: an operation and its physical baseline run
// alternately in the same iterations, so both meet the same caches, clock and machine load,
// and the figure that matters is their ratio rather than either time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>
#include <utility>

namespace zun::bench {

// Runs op and baseline alternately; the benchmark's (manual) time is op's. Returns the total
// seconds of op and of baseline. tidy, when given, runs after both in every iteration and is
// timed in neither (freeing what op made, say).
template <class Op, class Base, class Tidy = void (*)()>
std::pair<double, double> MeasureTotals(
    benchmark::State& state, Op&& op, Base&& baseline, Tidy&& tidy = [] {}) {
  using Clock = std::chrono::steady_clock;
  double opSeconds = 0, baseSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    op();
    const auto t1 = Clock::now();
    baseline();
    const auto t2 = Clock::now();
    tidy();
    const double o = std::chrono::duration<double>(t1 - t0).count();
    opSeconds += o;
    baseSeconds += std::chrono::duration<double>(t2 - t1).count();
    state.SetIterationTime(o);
  }
  return {opSeconds, baseSeconds};
}

// As MeasureTotals, reporting op's time over baseline's as the counter "ratio".
template <class Op, class Base, class Tidy = void (*)()>
void Measure(
    benchmark::State& state, Op&& op, Base&& baseline, Tidy&& tidy = [] {}) {
  const auto [opSeconds, baseSeconds] = MeasureTotals(state, op, baseline, tidy);
  state.counters["ratio"] = baseSeconds > 0 ? opSeconds / baseSeconds : 0;
}

// As Measure, with the memory clobbered at the end of op and of baseline, inside their times:
// for work whose stores nothing reads afterwards (fills of a scratch bitmap, a memcpy), which
// the compiler would otherwise be free to drop or to move out of the timed part.
template <class Op, class Base, class Tidy = void (*)()>
void MeasureClobbered(
    benchmark::State& state, Op&& op, Base&& baseline, Tidy&& tidy = [] {}) {
  Measure(
      state,
      [&] {
        op();
        benchmark::ClobberMemory();
      },
      [&] {
        baseline();
        benchmark::ClobberMemory();
      },
      tidy);
}

// The process's peak resident size while fn runs, in bytes: the peak is reset first (Linux's
// clear_refs 5) and read back from VmHWM. What the process held before counts in, so compare two
// such figures taken in the same run rather than reading either alone. 0 where the system does
// not offer it.
template <class Fn>
double PeakResidentBytes(Fn&& fn) {
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  fn();
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) * 1024;  // kB
  return 0;
}

// Reports the peak resident sizes of op and of baseline, each run once more outside the timed
// part, in MB, and op's over baseline's as "peak_ratio".
template <class Op, class Base>
void ReportPeaks(benchmark::State& state, Op&& op, Base&& baseline) {
  const double o = PeakResidentBytes(op), b = PeakResidentBytes(baseline);
  state.counters["peak_mb"] = o / 1e6;
  state.counters["baseline_peak_mb"] = b / 1e6;
  state.counters["peak_ratio"] = b > 0 ? o / b : 0;
}

}  // namespace zun::bench

#pragma once
// Timing shared by the benchmark programs: an operation and its physical baseline run
// alternately in the same iterations, so both meet the same caches, clock and machine load,
// and the figure that matters is their ratio rather than either time.
#include <benchmark/benchmark.h>

#include <chrono>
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

}  // namespace zun::bench

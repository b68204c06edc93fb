// The main of every benchmark: registers the classes of the libraries it links, which layouts
// read by the benchmarks name, then runs the benchmarks.
#include <benchmark/benchmark.h>

#include "LinkedClasses.h"

int main(int argc, char** argv) {
  RegisterLinkedClasses();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

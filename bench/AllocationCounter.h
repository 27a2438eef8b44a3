#pragma once
// Heap allocations in benchmarks (the counter replaces the global operator new of the
// benchmark program), so that a benchmark can show that a loop allocates nothing:
//   const auto before = bench::AllocationCount();
//   for (auto _ : state) { ... }
//   bench::ReportAllocations(state, before);  // fails the benchmark on any allocation

#include <benchmark/benchmark.h>

#include <cstdint>

#include "tests/support/CountingAllocator.h"

namespace bench {

using zxtest::AllocationCount;

inline void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  const std::uint64_t made = AllocationCount() - before;
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
  if (made != 0) state.SkipWithError("the loop allocated on the heap");
}

}  // namespace bench

#pragma once
// Counts the heap allocations of the benchmark program (it replaces the global operator
// new), so that a benchmark can show that a loop allocates nothing:
//   const auto before = bench::AllocationCount();
//   for (auto _ : state) { ... }
//   bench::ReportAllocations(state, before);  // fails the benchmark on any allocation

#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

// Sets the counter "allocs/iter" and marks the benchmark failed if the loop allocated.
void ReportAllocations(benchmark::State& state, std::uint64_t before);

}  // namespace bench

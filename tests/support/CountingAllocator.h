#pragma once
// Counts the heap allocations of the program it is linked into (a test program or the
// benchmarks): it replaces the global operator new, so a test or a benchmark can show that a
// stretch of frames allocates nothing. Link it into one program at most once. Read the count before and
// after the stretch, and keep test assertions (which may allocate) outside it.

#include <cstdint>

namespace zxtest {

std::uint64_t AllocationCount();

}  // namespace zxtest

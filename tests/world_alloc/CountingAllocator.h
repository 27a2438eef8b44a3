#pragma once
// Counts the heap allocations of this test program: it replaces the global operator new,
// so a test can show that a stretch of frames allocates nothing. Read the count before and
// after the stretch, and keep test assertions (which may allocate) outside it.

#include <cstdint>

namespace worldalloc {

std::uint64_t AllocationCount();

}  // namespace worldalloc

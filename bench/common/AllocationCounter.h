// Counts the heap allocations of this executable (operator new and the C
// library's malloc family), so a benchmark can report allocations per call.
#pragma once

#include <cstdint>

namespace sorvane::bench {
/// Allocations made so far by the whole process.
uint64_t AllocationCount();
}  // namespace sorvane::bench

// Counts heap allocations of the whole process (malloc, calloc, realloc and
// operator new), so that a benchmark can report how many its operation makes.
#pragma once

#include <cstdint>

namespace sorvane::bench {

/// Number of allocations since the program started.
uint64_t AllocationCount();

}  // namespace sorvane::bench

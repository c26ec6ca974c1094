// Counts the heap allocations of this executable (operator new and the C
// library's malloc family), so a benchmark can report allocations per call,
// and keeps the bytes and blocks in use, so a long run can tell whether the
// heap grows.
#pragma once

#include <cstdint>

namespace sorvane::bench {
/// Allocations made so far by the whole process.
uint64_t AllocationCount();

/// What the process holds on the heap: blocks allocated and not yet freed,
/// and their usable bytes (the allocator's size of each block, at least what
/// was asked for).
struct HeapInUse {
    int64_t bytes = 0;
    int64_t blocks = 0;
};
/// The heap in use now. Blocks the dynamic loader took before the program
/// ran are not known, so the figures are relative: compare two of them.
HeapInUse HeapInUseNow();
}  // namespace sorvane::bench

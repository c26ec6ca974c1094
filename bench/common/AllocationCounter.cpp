// Replaces the allocation functions of this executable with counting ones
// that hand the work to the C library's own allocator (glibc), so that
// allocations made inside other libraries (SDL, the C library) count too.
// Every function that allocates or frees is replaced, the aligned ones
// included, so that each block is counted in and out exactly once.
#include "bench/common/AllocationCounter.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<uint64_t> allocations{0};
std::atomic<int64_t> bytesInUse{0};
std::atomic<int64_t> blocksInUse{0};

int64_t Usable(void* pointer) { return static_cast<int64_t>(malloc_usable_size(pointer)); }

void* Counted(void* pointer) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (pointer != nullptr) {
        bytesInUse.fetch_add(Usable(pointer), std::memory_order_relaxed);
        blocksInUse.fetch_add(1, std::memory_order_relaxed);
    }
    return pointer;
}

void Released(void* pointer) {
    if (pointer == nullptr) return;
    bytesInUse.fetch_sub(Usable(pointer), std::memory_order_relaxed);
    blocksInUse.fetch_sub(1, std::memory_order_relaxed);
    __libc_free(pointer);
}

bool PowerOfTwo(std::size_t value) { return value != 0 && (value & (value - 1)) == 0; }
}  // namespace

namespace sorvane::bench {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }

HeapInUse HeapInUseNow() {
    return {bytesInUse.load(std::memory_order_relaxed),
            blocksInUse.load(std::memory_order_relaxed)};
}
}  // namespace sorvane::bench

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* pointer, std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const int64_t before = pointer != nullptr ? Usable(pointer) : 0;
    void* moved = __libc_realloc(pointer, size);
    if (moved != nullptr) {
        bytesInUse.fetch_add(Usable(moved) - before, std::memory_order_relaxed);
        if (pointer == nullptr) blocksInUse.fetch_add(1, std::memory_order_relaxed);
    } else if (pointer != nullptr && size == 0) {
        // glibc frees the block and returns nothing.
        bytesInUse.fetch_sub(before, std::memory_order_relaxed);
        blocksInUse.fetch_sub(1, std::memory_order_relaxed);
    }
    return moved;
}
void free(void* pointer) { Released(pointer); }
void* memalign(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    if (!PowerOfTwo(alignment) || alignment % sizeof(void*) != 0) return EINVAL;
    void* pointer = Counted(__libc_memalign(alignment, size));
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}
void* valloc(std::size_t size) { return Counted(__libc_valloc(size)); }
void* pvalloc(std::size_t size) { return Counted(__libc_pvalloc(size)); }
}

// Straight to the C library, so that an allocation by new is counted once.
void* operator new(std::size_t size) {
    void* pointer = __libc_malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) throw std::bad_alloc();
    return Counted(pointer);
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(__libc_malloc(size == 0 ? 1 : size));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return operator new(size, std::nothrow);
}
void operator delete(void* pointer) noexcept { Released(pointer); }
void operator delete[](void* pointer) noexcept { Released(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Released(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Released(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Released(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Released(pointer); }

// Replaces the allocation functions of this executable with counting ones
// that hand the work to the C library's own allocator (glibc), so that
// allocations made inside other libraries (SDL, the C library) count too.
#include "bench/common/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {
std::atomic<uint64_t> allocations{0};

void* Counted(void* pointer) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return pointer;
}
}  // namespace

namespace sorvane::bench {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace sorvane::bench

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* pointer, std::size_t size) { return Counted(__libc_realloc(pointer, size)); }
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
void operator delete(void* pointer) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { __libc_free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { __libc_free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { __libc_free(pointer); }

/*
 * Keeps a running total of the heap bytes held by the process and the highest value it reaches.
 * The allocation functions defined here pass the request to glibc's internal ones, then add or
 * subtract the block's usable size through counted and uncount. The totals are atomics shared by
 * all threads, and a measurement is the peak less the base that resetPeakAllocation stored.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cerrno>

#include <malloc.h>

// glibc's own allocator under its internal names; the definitions below replace the public
// ones for the whole process.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

std::atomic<std::size_t> g_held{0};
std::atomic<std::size_t> g_peak{0};
std::atomic<std::size_t> g_base{0};

void* counted(void* pointer) {
    if (pointer == nullptr) return nullptr;
    // fetch_add returns the total before the addition, so the size is added once more: 1000 held
    // and a block of 24 give 1024.
    const std::size_t now =
        g_held.fetch_add(malloc_usable_size(pointer)) + malloc_usable_size(pointer);
    std::size_t peak = g_peak.load();
    // A failed exchange reloads peak, so the loop ends once this thread stores its total or
    // another has stored one as high.
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return pointer;
}

void uncount(void* pointer) {
    if (pointer != nullptr) g_held.fetch_sub(malloc_usable_size(pointer));
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) { return counted(__libc_malloc(size)); }

void* calloc(std::size_t count, std::size_t size) { return counted(__libc_calloc(count, size)); }

void* realloc(void* pointer, std::size_t size) {
    // The old size must be read now: after a successful realloc the old pointer is no longer valid
    // to query.
    uncount(pointer);
    void* moved = __libc_realloc(pointer, size);
    // A failed realloc keeps the old block; a realloc to 0 frees it.
    if (moved == nullptr && size != 0) {
        counted(pointer);
        return nullptr;
    }
    return counted(moved);
}

void free(void* pointer) {
    uncount(pointer);
    __libc_free(pointer);
}

void* memalign(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    return counted(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    void* pointer = counted(__libc_memalign(alignment, size));
    if (pointer == nullptr) return ENOMEM;
    *out = pointer;
    return 0;
}

}  // extern "C"

namespace bench {

void resetPeakAllocation() {
    g_base = g_held.load();
    g_peak = g_base.load();
}

std::size_t peakAllocationSinceReset() { return g_peak.load() - g_base.load(); }

}  // namespace bench

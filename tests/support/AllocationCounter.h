#pragma once

// Counts heap allocations of the whole test executable while g_counting is set: include
// this in exactly one source file of an executable, as it replaces the global operator new
// and delete.

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements below pair malloc with free on purpose; GCC cannot see that through
// inlining and warns at every delete of this file.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

inline std::atomic<long> g_allocations{0};
inline std::atomic<bool> g_counting{false};
// Set MARIMBO_ABORT_ON_ALLOCATION=1 in the environment (or this switch in a test) to abort at
// the first counted allocation, so a debugger shows who allocated.
inline std::atomic<bool> g_abortOnAllocation{std::getenv("MARIMBO_ABORT_ON_ALLOCATION") != nullptr};

void* operator new(std::size_t size) {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_abortOnAllocation.load(std::memory_order_relaxed)) {
            std::abort();
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
// The library's nothrow forms (std::stable_sort's buffer) must come from the same heap as
// the deletes below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (g_counting.load(std::memory_order_relaxed)) {
        g_allocations.fetch_add(1, std::memory_order_relaxed);
        if (g_abortOnAllocation.load(std::memory_order_relaxed)) {
            std::abort();
        }
    }
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

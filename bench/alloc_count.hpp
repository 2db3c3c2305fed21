#pragma once
// Counts the heap allocations of a benchmark program. It replaces the global
// operator new and delete, so a program includes it in one of its files only.
// Allocations are counted while `AllocCount::counting` is set (from the
// start); a benchmark that wants its own bookkeeping left out clears it
// outside what it measures.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace AllocCount {
inline std::atomic<long> count{0};
inline bool counting = true;
}  // namespace AllocCount

void* operator new(std::size_t n) {
    if (AllocCount::counting) AllocCount::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (AllocCount::counting) AllocCount::count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n == 0 ? 1 : n);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
// The deletes free what the replaced new took from malloc (GCC takes the
// malloc inside the replaced operator new for a mismatch).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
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

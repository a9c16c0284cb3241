#pragma once

#include <cstddef>
#include <memory>
#include <new>

// Memory for large lists that are filled once and then read in any order (a search listing every
// card of a large archive). Where the system offers it, a large piece is asked for in huge pages:
// one fault for every two megabytes instead of one for every four kilobytes, and few address
// translations to miss while the lines are sorted or searched. Elsewhere it is ordinary memory.
namespace MemoriaGrande {

// At least `byte` bytes, aligned for any type; never null (throws std::bad_alloc).
void *Prendi(std::size_t byte);
// Gives back what Prendi() returned for `byte` bytes.
void Rendi(void *p, std::size_t byte) noexcept;

// An allocator for std::vector that takes its memory from Prendi().
template<typename T>
struct Allocatore
{
    using value_type = T;
    Allocatore() = default;
    template<typename U>
    Allocatore(const Allocatore<U> &) noexcept
    {
    }
    T *allocate(std::size_t n) { return static_cast<T *>(Prendi(n * sizeof(T))); }
    void deallocate(T *p, std::size_t n) noexcept { Rendi(p, n * sizeof(T)); }
    friend bool operator==(const Allocatore &, const Allocatore &) { return true; }
};

} // namespace MemoriaGrande

#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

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

// The same memory for a byte list that is filled by copying right after it grows: resize() leaves
// the new bytes as they are instead of zeroing them (pages not yet written stay untouched).
template<typename T>
struct AllocatoreGrezzo : Allocatore<T>
{
    template<typename U>
    struct rebind
    {
        using other = AllocatoreGrezzo<U>;
    };
    AllocatoreGrezzo() = default;
    template<typename U>
    AllocatoreGrezzo(const AllocatoreGrezzo<U> &) noexcept
    {
    }
    template<typename U>
    void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template<typename U, typename... A>
    void construct(U *p, A &&...a)
    {
        ::new (static_cast<void *>(p)) U(std::forward<A>(a)...);
    }
    friend bool operator==(const AllocatoreGrezzo &, const AllocatoreGrezzo &) { return true; }
};

} // namespace MemoriaGrande

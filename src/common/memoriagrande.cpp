/*
 * Backs the MemoriaGrande allocators: on Linux a request of 2 MiB or more gets whole huge pages,
 * and anything else comes from malloc; free releases either kind.
 */
#include "common/memoriagrande.h"

#include <QtGlobal>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace MemoriaGrande {

namespace {
constexpr std::size_t PaginaGrande = std::size_t(2) << 20;
} // namespace

void *Prendi(std::size_t byte)
{
#if defined(Q_OS_LINUX)
    if (byte >= PaginaGrande) {
        // aligned_alloc needs a size that is a multiple of the alignment, so the request is
        // rounded up: 3 MiB becomes 4 MiB.
        const std::size_t intero = (byte + PaginaGrande - 1) / PaginaGrande * PaginaGrande;
        if (void *p = std::aligned_alloc(PaginaGrande, intero)) {
            ::madvise(p, intero, MADV_HUGEPAGE); // a hint: refused, the memory is still good
            return p;
        }
        throw std::bad_alloc();
    }
#endif
    // Zero bytes becomes one, so a null result can only mean failure.
    if (void *p = std::malloc(byte == 0 ? 1 : byte))
        return p;
    throw std::bad_alloc();
}

void Rendi(void *p, std::size_t) noexcept
{
    std::free(p);
}

} // namespace MemoriaGrande

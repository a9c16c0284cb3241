// The loader behind the stubs that caricamentotardivo.cmake generates for the libraries loaded on
// first use. Not a Qt unit: it may run on any thread, before or without a QCoreApplication.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <mutex>

namespace {

// Laid out as the generated assembly lays it out.
struct LibreriaTardiva
{
    const char *soname;
    const char *const *simboli;
    void **tabella; // one entry a function, the stub's resolver until it is loaded
    std::int64_t numero;
};

std::mutex g_mutex;

[[noreturn]] void Fallisci(const char *cosa, const char *nome, const char *dettaglio)
{
    // Nothing can go on: the caller is in the middle of a call into the library.
    std::fprintf(stderr, "orvalda: %s %s: %s\n", cosa, nome, dettaglio ? dettaglio : "");
    std::fflush(stderr);
    std::abort();
}

} // namespace

// The address of function `k` of `libreria`; on the first call the library is loaded and every
// entry of its table is filled, so that later calls of any of its functions jump straight to it.
// A library or function that cannot be found ends the program with a message on stderr (as a
// missing library would have stopped it from starting at all).
extern "C" __attribute__((visibility("hidden"))) void *orvalda_tardiva_risolvi(
    LibreriaTardiva *libreria, std::int64_t k)
{
    static_assert(std::atomic_ref<void *>::is_always_lock_free);
    // Two threads calling in for the first time: the second finds the library loaded (dlopen
    // gives the same handle again) and the table filled.
    const std::lock_guard<std::mutex> lock(g_mutex);
    void *handle = dlopen(libreria->soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        Fallisci("cannot load", libreria->soname, dlerror());
    void *cercata = nullptr;
    for (std::int64_t i = 0; i < libreria->numero; ++i) {
        void *indirizzo = dlsym(handle, libreria->simboli[i]);
        if (!indirizzo)
            continue; // left on its stub: fails when it is called
        // Other threads jump through the table without the lock.
        std::atomic_ref<void *>(libreria->tabella[i]).store(indirizzo, std::memory_order_release);
        if (i == k)
            cercata = indirizzo;
    }
    if (!cercata)
        Fallisci("cannot find", libreria->simboli[k], libreria->soname);
    return cercata;
}

// Both record decoders on any bytes: no read outside the record, every field within its
// capacity, and a decoded record encodes into a record that decodes the same way.
#include "archive/tschedadipendente.h"
#include "register/tschedalavoro.h"

#include <cstdlib>
#include <cstring>

namespace {

template<typename R>
void Prova(const uint8_t *dati, size_t n)
{
    QByteArray record(R::Dimensione, '\0');
    std::memcpy(record.data(), dati, std::min<size_t>(n, size_t(R::Dimensione)));
    // A copy of exactly the record's size on the heap, so that a read past it is caught.
    const R r = R::Decodifica(QByteArray(record.constData(), record.size()).constData());
    for (const auto &campo : R::Campi()) {
        if ((r.*campo.membro).size() > campo.capacita)
            std::abort();
    }
    const QByteArray codificato = r.Codifica();
    if (codificato.size() != R::Dimensione)
        std::abort();
    const R ancora = R::Decodifica(codificato.constData());
    if (ancora.Codifica() != codificato)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    Prova<TSchedaDipendente>(dati, n);
    Prova<TSchedaLavoro>(dati, n);
    if (n > 0)
        RigaLavoro(TSchedaLavoro::Decodifica(QByteArray(reinterpret_cast<const char *>(dati), qsizetype(n))
                                                 .leftJustified(TSchedaLavoro::Dimensione, '\0', true)
                                                 .constData()));
    return 0;
}

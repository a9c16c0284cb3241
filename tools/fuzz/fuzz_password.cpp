// The password decoder on any stored value: it decodes hexadecimal text of any length (at most the
// 255 characters a password may have, digits past them ignored), and what it decodes is stored
// again in the same scrambled form.
#include "access/password.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    if (n > 1024)
        return 0;
    const QString valore = QString::fromLatin1(reinterpret_cast<const char *>(dati), qsizetype(n));
    const auto testo = DecodificaPassword(valore);
    if (!testo)
        return 0;
    if (testo->size() != std::min<qsizetype>(valore.size() / 2, LunghezzaMassimaPassword))
        std::abort();
    if (PasswordMemorizzabile(*testo)) {
        const QString codificato = CodificaPassword(*testo);
        if (codificato.compare(valore.left(testo->size() * 2), Qt::CaseInsensitive) != 0)
            std::abort();
    }
    return 0;
}

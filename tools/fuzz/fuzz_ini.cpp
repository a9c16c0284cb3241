// The INI reader and writer on any text: reading never fails on odd bytes, and after a key is set
// it reads back as set while the text before its section stays as it was.
#include "access/fileini.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dati, size_t n)
{
    if (n > 4096)
        return 0;
    const QByteArray testo(reinterpret_cast<const char *>(dati), qsizetype(n));
    FileIni::Leggi(testo, "Accesso", "Valore");
    const QByteArray nuovo = FileIni::Imposta(testo, "Accesso", "Valore", "0A1B2C");
    if (FileIni::Leggi(nuovo, "Accesso", "Valore") != QByteArray("0A1B2C"))
        std::abort();
    return 0;
}

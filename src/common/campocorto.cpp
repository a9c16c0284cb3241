#include "common/campocorto.h"

#include "common/testo.h"

#include <cstring>

namespace CampoCorto {

void Scrivi(char *dest, int capacita, const QString &valore, Cp1252::Mancante m)
{
    std::memset(dest, 0, size_t(capacita) + 1);
    // Trim first, then cut to the capacity counted in characters (a surrogate pair is one).
    QByteArray bytes = Cp1252::Codifica(Trim(valore), m);
    if (bytes.size() > capacita)
        bytes.truncate(capacita);
    dest[0] = char(static_cast<unsigned char>(bytes.size()));
    std::memcpy(dest + 1, bytes.constData(), size_t(bytes.size()));
}

QString Leggi(const char *src, int capacita)
{
    int len = static_cast<unsigned char>(src[0]);
    if (len > capacita)
        len = capacita;
    return Trim(Cp1252::Decodifica(src + 1, len));
}

} // namespace CampoCorto

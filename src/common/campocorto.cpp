/*
 * Reads and writes length-prefixed Windows-1252 fields in raw buffers. The length byte is always
 * clamped to the capacity when read. Each call works on the one field it is given.
 */
#include "common/campocorto.h"

#include "common/testo.h"

#include <cstring>

namespace CampoCorto {

void Scrivi(char *dest, int capacita, const QString &valore, Cp1252::Mancante m)
{
    // All capacita + 1 bytes are zeroed first, so the bytes after a shorter text are always zero.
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

int ScriviColonna(const char *src, int capacita, int n, char *dest)
{
    int lunghezza = static_cast<unsigned char>(src[0]);
    if (lunghezza > capacita)
        lunghezza = capacita;
    const char *inizio = src + 1;
    const char *fine = inizio + lunghezza;
    // The bytes up to 32 are exactly the characters trimming removes.
    while (inizio < fine && static_cast<unsigned char>(*inizio) <= 32)
        ++inizio;
    while (fine > inizio && static_cast<unsigned char>(fine[-1]) <= 32)
        --fine;
    // Example: a field holding " AB " with n = 5 writes "AB" plus three blanks and returns 5. With
    // n = 0 it writes "AB" and returns 2. dest must hold the larger of n and the capacity.
    int len = int(fine - inizio);
    if (n > 0 && len > n)
        len = n;
    std::memcpy(dest, inizio, size_t(len));
    if (n <= 0)
        return len;
    std::memset(dest + len, ' ', size_t(n - len));
    return n;
}

} // namespace CampoCorto

/*
 * Builds a found card's result line in three forms: a QString from a decoded record, Windows-1252
 * bytes taken straight from a stored record, and a compact form of five length bytes followed by
 * the trimmed values. Espandi turns the compact form back into the same bytes, and ConfrontaRighe
 * gives the order of the list.
 */
#include "search/rigarisultato.h"

#include "common/campocorto.h"
#include "common/testo.h"

#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace {

// Trims, then cuts to n characters or pads with blanks to exactly n: "Rossi" fitted to 26 becomes
// "Rossi" followed by 21 blanks.
QString Adatta(const QString &valore, int n)
{
    QString t = Trim(valore);
    if (t.size() >= n)
        return t.left(n);
    return t + QString(n - t.size(), u' ');
}

// Copies the caption without its terminating zero and returns the bytes written, which callers add
// to their write position.
int ScriviTesto(const char *testo, char *dest)
{
    const size_t len = std::strlen(testo);
    std::memcpy(dest, testo, len);
    return int(len);
}

// Folds only the ASCII letters a to z; an accented letter keeps its own code.
inline char16_t Maiuscola(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

} // namespace

QString RigaRisultato(const TSchedaDipendente &s)
{
    return Adatta(s.Dipendente, 26) + u"  Cel. "_s + Adatta(s.Cel, 14) + u"  Qual. "_s
        + Adatta(s.Qualifica, 24) + u"  Rep. "_s + Adatta(s.Reparto, 24) + u"  Disp. "_s
        + Trim(s.Disponibilita);
}

int ScriviRigaRisultato(const char *record, char *dest)
{
    const auto &campi = TSchedaDipendente::Campi();
    const auto campo = [&](int i) { return record + campi[size_t(i)].offset; };
    const auto capacita = [&](int i) { return campi[size_t(i)].capacita; };
    // Field indices: Dipendente 0, Cel 16, Qualifica 17, Reparto 18, Disponibilita 19.
    int n = 0;
    n += CampoCorto::ScriviColonna(campo(0), capacita(0), 26, dest + n);
    n += ScriviTesto("  Cel. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(16), capacita(16), 14, dest + n);
    n += ScriviTesto("  Qual. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(17), capacita(17), 24, dest + n);
    n += ScriviTesto("  Rep. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(18), capacita(18), 24, dest + n);
    n += ScriviTesto("  Disp. ", dest + n);
    n += CampoCorto::ScriviColonna(campo(19), capacita(19), 0, dest + n);
    return n;
}

// The first position where the folded characters differ decides: "abc" against "ABD" gives -1,
// because 'C' < 'D'. When one line runs out first, it comes first, so "ROSSI" sorts before "Rossi
// M".
int ConfrontaRighe(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = Maiuscola(a[i].unicode());
        const char16_t y = Maiuscola(b[i].unicode());
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

namespace RigaCompatta {

namespace {
// Record fields of the five values: Dipendente, Cel, Qualifica, Reparto, Disponibilita.
constexpr int CampiValori[NumeroValori] = {0, 16, 17, 18, 19};
constexpr const char *Didascalie[NumeroValori] = {"", "  Cel. ", "  Qual. ", "  Rep. ", "  Disp. "};

// The values fitted to a column copy this many bytes at once, whatever their length: the rest is
// written over by what follows, or lies past the line. Every column but the last one is shorter.
constexpr int CopiaFissa = 32;
// Keeps the fixed copy of the fourth value inside dest: that value starts at most at 5 + 26 + 14 +
// 24 = 69, so its 32 bytes end by 101, within the 213 bytes of LunghezzaMassima.
static_assert(NumeroValori + Colonne[0] + Colonne[1] + Colonne[2] + CopiaFissa <= LunghezzaMassima);

// Whether every value but the last one can be read CopiaFissa bytes at a time from its first byte
// without leaving the record.
bool CopiaFissaNelRecord()
{
    const auto &campi = TSchedaDipendente::Campi();
    for (int v = 0; v + 1 < NumeroValori; ++v) {
        const auto &campo = campi[size_t(CampiValori[v])];
        if (Colonne[v] > CopiaFissa
            || campo.offset + 1 + campo.capacita + CopiaFissa > TSchedaDipendente::Dimensione)
            return false;
    }
    return true;
}
} // namespace

int Scrivi(const char *record, char *dest)
{
    const auto &campi = TSchedaDipendente::Campi();
    static const bool copiaFissa = CopiaFissaNelRecord();
    // The five length bytes come first, so the first value is written at dest + 5.
    int n = NumeroValori;
    for (int v = 0; v < NumeroValori; ++v) {
        const auto &campo = campi[size_t(CampiValori[v])];
        // A stored field is a length byte followed by its characters; a length above the field's
        // capacity is held to the capacity.
        int lunghezza = static_cast<unsigned char>(record[campo.offset]);
        if (lunghezza > campo.capacita)
            lunghezza = campo.capacita;
        const char *inizio = record + campo.offset + 1;
        const char *fine = inizio + lunghezza;
        // The bytes up to 32 are exactly the characters trimming removes.
        while (inizio < fine && static_cast<unsigned char>(*inizio) <= 32)
            ++inizio;
        while (fine > inizio && static_cast<unsigned char>(fine[-1]) <= 32)
            --fine;
        // A value longer than its column is cut: a 30-character Dipendente keeps 26 characters and
        // stores 26 in its length byte.
        const int len = std::min(int(fine - inizio), Colonne[v]);
        // Here len is at most its column, and that column is at most 32. The bytes copied past len
        // are therefore overwritten by the next value, which starts at dest + n + len.
        if (copiaFissa && v + 1 < NumeroValori)
            std::memcpy(dest + n, inizio, CopiaFissa);
        else
            std::memcpy(dest + n, inizio, size_t(len));
        dest[v] = char(len);
        n += len;
    }
    return n;
}

int Lunghezza(const char *compatta)
{
    // Five plus the sum of the length bytes: lengths 11, 10, 8, 6 and 0 give 40.
    int n = NumeroValori;
    for (int v = 0; v < NumeroValori; ++v)
        n += static_cast<unsigned char>(compatta[v]);
    return n;
}

int Espandi(const char *compatta, char *dest)
{
    const char *valore = compatta + NumeroValori;
    int n = 0;
    for (int v = 0; v < NumeroValori; ++v) {
        n += ScriviTesto(Didascalie[v], dest + n);
        const int len = static_cast<unsigned char>(compatta[v]);
        std::memcpy(dest + n, valore, size_t(len));
        valore += len;
        n += len;
        if (v + 1 < NumeroValori) {
            // Pads each value but the last to its column, so each caption lands where
            // InizioNellaRiga says: 26 bytes of name plus the 7 of "  Cel. " put Cel at 33.
            std::memset(dest + n, ' ', size_t(Colonne[v] - len));
            n += Colonne[v] - len;
        }
    }
    return n;
}

} // namespace RigaCompatta

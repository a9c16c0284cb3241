/*
 * Defines the fixed 149-byte layout of a work entry and its two text views. CostruisciCampi
 * derives each field's offset from the capacities, and Codifica and Decodifica walk that table
 * field by field through CampoCorto. RigaLavoro builds the list line from decoded values, while
 * ScriviRigaLavoro writes the same line straight from the stored bytes without decoding the entry.
 */
#include "register/tschedalavoro.h"

#include "common/campocorto.h"
#include "common/testo.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace {

using S = TSchedaLavoro;

std::array<S::Campo, S::NumeroCampi> CostruisciCampi()
{
    const std::array<QString S::*, S::NumeroCampi> membri
        = {&S::Data, &S::Attivita, &S::Luogo, &S::Orario, &S::TotOre};
    const std::array<int, S::NumeroCampi> capacita = {10, 50, 28, 28, 28};
    std::array<S::Campo, S::NumeroCampi> campi {};
    int offset = 0;
    for (size_t i = 0; i < campi.size(); ++i) {
        campi[i] = {membri[i], capacita[i], offset};
        // Each field is followed by one more byte: Data's 0 + 10 + 1 gives 11 for Attivita, 11 +
        // 50 + 1 gives 62 for Luogo, and TotOre's 120 + 28 + 1 ends at 149, the entry size.
        offset += capacita[i] + 1;
    }
    return campi;
}

QString Colonna(const QString &valore, int larghezza)
{
    return Trim(valore).leftJustified(larghezza, u' ', true);
}

template<size_t N>
int ScriviTesto(const char (&testo)[N], char *dest)
{
    // N - 1 leaves out the literal's terminating zero, so only the visible characters are copied
    // and counted.
    std::memcpy(dest, testo, N - 1);
    return int(N - 1);
}

} // namespace

const std::array<S::Campo, S::NumeroCampi> &TSchedaLavoro::Campi()
{
    static const auto campi = CostruisciCampi();
    return campi;
}

QByteArray TSchedaLavoro::Codifica() const
{
    QByteArray out(Dimensione, '\0');
    for (const Campo &c : Campi())
        CampoCorto::Scrivi(
            out.data() + c.offset, c.capacita, this->*c.membro, Cp1252::Mancante::Interrogativo);
    return out;
}

TSchedaLavoro TSchedaLavoro::Decodifica(const char *dati)
{
    TSchedaLavoro s;
    for (const Campo &c : Campi())
        s.*c.membro = CampoCorto::Leggi(dati + c.offset, c.capacita);
    return s;
}

QString RigaLavoro(const TSchedaLavoro &scheda)
{
    QString riga;
    riga.reserve(160);
    riga += Colonna(scheda.Attivita, 46);
    riga += u"   Data: "_s;
    riga += Colonna(scheda.Data, 10);
    riga += u"  Luogo: "_s;
    riga += Colonna(scheda.Luogo, 28);
    riga += u"  Orario: "_s;
    riga += Colonna(scheda.Orario, 26);
    riga += u"  Tot. ore: "_s;
    riga += Trim(scheda.TotOre);
    return riga;
}

int ScriviRigaLavoro(const char *voce, char *dest)
{
    const auto &c = TSchedaLavoro::Campi();
    // Field order: Data 0, Attivita 1, Luogo 2, Orario 3, TotOre 4.
    const auto campo = [&](int i, int n, char *d) {
        return CampoCorto::ScriviColonna(voce + c[size_t(i)].offset, c[size_t(i)].capacita, n, d);
    };
    int n = 0;
    n += campo(1, 46, dest + n);
    n += ScriviTesto("   Data: ", dest + n);
    n += campo(0, 10, dest + n);
    n += ScriviTesto("  Luogo: ", dest + n);
    n += campo(2, 28, dest + n);
    n += ScriviTesto("  Orario: ", dest + n);
    n += campo(3, 26, dest + n);
    n += ScriviTesto("  Tot. ore: ", dest + n);
    // Width 0 for the hours writes them without padding, as RigaLavoro does, where they are only
    // trimmed.
    n += campo(4, 0, dest + n);
    return n;
}

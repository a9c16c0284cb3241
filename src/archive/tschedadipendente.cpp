/*
 * Lays out the 31 fields of TSchedaDipendente inside the fixed-size record and converts between
 * the struct and those bytes. CostruisciCampi builds, once, a table that pairs each member pointer
 * with its capacity and byte offset. Codifica and Decodifica both walk that table in order and
 * pass each field through CampoCorto.
 */
#include "archive/tschedadipendente.h"

#include "common/campocorto.h"

namespace {

using S = TSchedaDipendente;

// clang-format off
constexpr std::array<int, S::NumeroCampi> kCapacita = {50, 1, 10, 50, 50, 120, 50, 10, 50, 16, 50,
                                                       11, 120, 120, 50, 30, 30, 50, 50, 120, 250,
                                                       27, 10, 250, 250, 250, 250, 250, 250, 250, 250};
// clang-format on

std::array<S::Campo, S::NumeroCampi> CostruisciCampi()
{
    // clang-format off
    const std::array<QString S::*, S::NumeroCampi> membri = {
        &S::Dipendente, &S::Sesso,   &S::DataNasc,     &S::Cittadinanza, &S::LuogoNasc,
        &S::Indirizzo,  &S::Citta,   &S::Cap,          &S::Nazione,      &S::CodFisc,
        &S::Civile,     &S::PartitaIva, &S::Studio,    &S::Lingue,       &S::Email,
        &S::Tel,        &S::Cel,     &S::Qualifica,    &S::Reparto,      &S::Disponibilita,
        &S::Mansioni,   &S::Iban,    &S::DataAss,      &S::Retribuzione, &S::Note,
        &S::File01,     &S::File02,  &S::File03,       &S::Desc01,       &S::Desc02,
        &S::Desc03};
    // clang-format on
    std::array<S::Campo, S::NumeroCampi> campi {};
    // Each field takes its capacity plus one byte, so the offsets run 0, 51, 53, 64 and so on. The
    // 31 capacities add up to 3325, and 3325 + 31 = 3356, the record's Dimensione.
    int offset = 0;
    for (size_t i = 0; i < campi.size(); ++i) {
        campi[i] = {membri[i], kCapacita[i], offset};
        offset += kCapacita[i] + 1;
    }
    return campi;
}

} // namespace

const std::array<S::Campo, S::NumeroCampi> &TSchedaDipendente::Campi()
{
    // Built on first use; a function-local static is initialized only once, even when several
    // threads call this at the same moment.
    static const auto campi = CostruisciCampi();
    return campi;
}

QByteArray TSchedaDipendente::Codifica() const
{
    // Zero-filled, so any byte a field leaves unused stays zero.
    QByteArray out(Dimensione, '\0');
    for (const Campo &c : Campi())
        CampoCorto::Scrivi(out.data() + c.offset, c.capacita, this->*c.membro, Cp1252::Mancante::Somigliante);
    return out;
}

TSchedaDipendente TSchedaDipendente::Decodifica(const char *dati)
{
    TSchedaDipendente s;
    for (const Campo &c : Campi())
        s.*c.membro = CampoCorto::Leggi(dati + c.offset, c.capacita);
    return s;
}

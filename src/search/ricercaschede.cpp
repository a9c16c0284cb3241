#include "search/ricercaschede.h"

#include "common/cp1252.h"
#include "common/testo.h"
#include "search/rigarisultato.h"

#include <array>

std::optional<ElencoRisultati> CercaSchede(ArchivioDipendenti &archivio, const FiltriRicerca &filtri)
{
    const std::optional<QByteArray> dati = archivio.LeggiTutto();
    if (!dati)
        return std::nullopt;
    constexpr int dimensione = TSchedaDipendente::Dimensione;
    const int numero = int(dati->size() / dimensione);
    const char *base = dati->constData();
    const bool tutte = filtri.NumeroRichiesti() == 0;

    ElencoRisultati elenco;
    for (int p = 1; p <= numero; ++p) {
        const char *record = base + qsizetype(p - 1) * dimensione;
        if (tutte || filtri.Soddisfa(record))
            elenco.Aggiungi(record, p);
    }
    elenco.Ordina();
    return elenco;
}

std::optional<SchedaRitrovata> RitrovaScheda(ArchivioDipendenti &archivio, int posizione, const QString &riga)
{
    const QString cercata = Trim(riga);
    if (posizione >= 1) {
        if (std::optional<TSchedaDipendente> scheda = archivio.LeggiScheda(posizione)) {
            if (Trim(RigaRisultato(*scheda)) == cercata)
                return SchedaRitrovata{posizione, std::move(*scheda)};
        }
    }

    const std::optional<QByteArray> dati = archivio.LeggiTutto();
    if (!dati)
        return std::nullopt;
    constexpr int dimensione = TSchedaDipendente::Dimensione;
    const int numero = int(dati->size() / dimensione);
    std::array<char, LunghezzaMassimaRiga> buffer{};
    int ultima = 0;
    for (int p = 1; p <= numero; ++p) {
        const char *record = dati->constData() + qsizetype(p - 1) * dimensione;
        const int lunghezza = ScriviRigaRisultato(record, buffer.data());
        if (Trim(Cp1252::Decodifica(buffer.data(), lunghezza)) == cercata)
            ultima = p;
    }
    if (ultima == 0)
        return std::nullopt;
    return SchedaRitrovata{ultima, TSchedaDipendente::Decodifica(dati->constData() + qsizetype(ultima - 1) * dimensione)};
}

/*
 * Searches the archive for worker cards on several threads, and finds a listed card's record
 * again. CercaSchede gives each part of the archive its own list, adds the records that pass the
 * filters (every record when no filter is required), then merges and sorts the lists with Unisci.
 * RitrovaScheda tries the remembered position first, then reads the whole archive.
 */
#include "search/ricercaschede.h"

#include "common/cp1252.h"
#include "common/testo.h"
#include "search/rigarisultato.h"

#include <QThread>
#include <algorithm>
#include <array>
#include <vector>

std::optional<ElencoRisultati> CercaSchede(
    ArchivioDipendenti &archivio, const FiltriRicerca &filtri, Avanzamento *avanzamento, int fili)
{
    constexpr int dimensione = TSchedaDipendente::Dimensione;
    // Zero or a negative count means one thread for each the system suggests, at least one.
    if (fili <= 0)
        fili = std::max(1, QThread::idealThreadCount());
    const bool tutte = filtri.NumeroRichiesti() == 0;
    // Each callback writes only to parti[parte], so the parts never share a list.
    std::vector<ElencoRisultati> parti(static_cast<size_t>(fili));
    const bool letto = archivio.LeggiInParallelo(
        fili,
        [&](int parte, const char *dati, int numero, int prima) {
            ElencoRisultati &elenco = parti[size_t(parte)];
            for (int i = 0; i < numero; ++i) {
                const char *record = dati + qsizetype(i) * dimensione;
                // prima + i is the record's position in the archive, the numbering that
                // RitrovaScheda later receives.
                if (tutte || filtri.Soddisfa(record))
                    elenco.Aggiungi(record, prima + i);
            }
        },
        avanzamento,
        [&](int parte, int numero) {
            // Listing every card: room for the part's lines at once, so the list never grows
            // by copying itself.
            if (tutte)
                parti[size_t(parte)].Riserva(numero);
        });
    if (!letto)
        return std::nullopt;
    return ElencoRisultati::Unisci(std::move(parti), fili);
}

std::optional<SchedaRitrovata> RitrovaScheda(ArchivioDipendenti &archivio, int posizione, const QString &riga)
{
    const QString cercata = Trim(riga);
    // A position below 1 goes straight to the full scan.
    if (posizione >= 1) {
        if (std::optional<TSchedaDipendente> scheda = archivio.LeggiScheda(posizione)) {
            // Both lines are trimmed before comparing, so blanks at the ends never cause a
            // mismatch.
            if (Trim(RigaRisultato(*scheda)) == cercata)
                return SchedaRitrovata {posizione, std::move(*scheda)};
        }
    }

    // The archive changed behind the search: the last record that gives the same line.
    constexpr int dimensione = TSchedaDipendente::Dimensione;
    std::array<char, LunghezzaMassimaRiga> buffer {};
    QByteArray ultimo;
    int ultima = 0;
    // A later match overwrites an earlier one, so the last record wins; when nothing matches,
    // ultima stays 0 and the result is empty.
    const bool letto = archivio.LeggiInSequenza([&](const char *dati, int numero, int prima) {
        for (int i = 0; i < numero; ++i) {
            const char *record = dati + qsizetype(i) * dimensione;
            const int lunghezza = ScriviRigaRisultato(record, buffer.data());
            if (Trim(Cp1252::Decodifica(buffer.data(), lunghezza)) == cercata) {
                ultima = prima + i;
                ultimo = QByteArray(record, dimensione);
            }
        }
    });
    if (!letto || ultima == 0)
        return std::nullopt;
    return SchedaRitrovata {ultima, TSchedaDipendente::Decodifica(ultimo.constData())};
}

#pragma once

#include "common/memoriagrande.h"
#include "register/passaggioregistri.h"
#include "register/tschedalavoro.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Avanzamento;

// One worker's line of the summary of all workers: the card's data and the performances of the
// interval in the worker's register.
struct LavoratoreRiepilogo
{
    QString codiceFiscale;
    // Of the last card in archive order with this codice fiscale; empty without a card.
    QString nome;
    QString reparto;
    QString qualifica;
    bool conScheda = false;
    // The register could not be read whole (the file, or one of its entries): the line counts
    // nothing and stays out of every total.
    bool illeggibile = false;
    int prestazioni = 0;
    double ore = 0; // the same compensated sum as the one-worker summary
    // Where its selected entries lie: the block of RiepilogoTutti::dati, and the first of them in
    // it, counted in entries.
    int blocco = 0;
    qsizetype primaVoce = 0;

    // The name as the list shows it.
    QString NomeMostrato() const;
};

// Totals over a set of lines; the unreadable ones are only counted.
struct TotaliRiepilogo
{
    int lavoratori = 0;
    int prestazioni = 0;
    double ore = 0;
    int illeggibili = 0;
};

// The hours of every worker over an interval of days.
//
// The archive is read once for the names, reparti and qualifiche; every register file in the
// folder "Archivio_Lavori" is read once, streamed, under its shared lock; only the bytes of the
// selected entries are kept. Nothing is written and no file is created.
struct RiepilogoTutti
{
    enum class Esito {
        Completo,
        // The caller asked to stop: nothing is listed.
        Interrotto,
        // The archive exists but could not be read, or the register folder could not be listed.
        ArchivioInaccessibile,
        // The interval's own dates do not read as dates.
        IntervalloNonValido
    };

    Esito esito = Esito::Completo;
    // One line for every codice fiscale of a card and for every register, with or without
    // performances in the interval: cards first by name (letters compared without case), then
    // the registers without a card by codice fiscale.
    QList<LavoratoreRiepilogo> lavoratori;
    // The reparti written on the cards, each once, in alphabetical order.
    QStringList reparti;
    // Files of the register folder whose name holds no codice fiscale: skipped, never read.
    QStringList nomiNonValidi;
    // The selected entries as stored (TSchedaLavoro::Dimensione bytes each), each worker's in file
    // order and in one block. A block is reserved once and filled without ever being moved, so
    // that the entries are copied in once and the memory held is about what they take.
    std::vector<std::vector<char, MemoriaGrande::AllocatoreGrezzo<char>>> dati;

    // The i-th selected entry (0-based) of a worker, as stored.
    const char *Voce(const LavoratoreRiepilogo &l, int i) const
    {
        return dati[size_t(l.blocco)].data() + (l.primaVoce + i) * TSchedaLavoro::Dimensione;
    }
    // The totals of the lines `righe` (indices into `lavoratori`).
    TotaliRiepilogo Totali(const QList<int> &righe) const;
    // The lines of unreadable registers.
    QList<int> Illeggibili() const;
};

// Computes the summary of every worker between the date texts `inizio` and `fine` (both ends
// belong to the interval). Progress goes to `avanzamento` before each register is read (the
// registers read of the registers found) and once at the end; once it answers Annullato the
// computation stops with Esito::Interrotto.
RiepilogoTutti CalcolaRiepilogoTutti(
    const QString &inizio, const QString &fine, Avanzamento *avanzamento = nullptr);

// Whether `codice`, taken from a register file's name, has the form of a codice fiscale (16
// letters A-Z and digits) or of a partita IVA (11 digits). A register named after the code of a
// card is read whatever its form.
bool FormaCodiceRegistro(const QString &codice);

// What the summaries of every worker take from a card.
struct DatiScheda
{
    QString nome;
    QString reparto;
    QString qualifica;
};

// Puts the name, reparto and qualifica of the card with the line's code, if any, into a line of a
// summary of every worker (conScheda tells whether there was one).
template<typename Riga>
void ConScheda(Riga &l, const QHash<QString, DatiScheda> &perCodice)
{
    const auto s = perCodice.constFind(l.codiceFiscale);
    if (s != perCodice.cend()) {
        l.conScheda = true;
        l.nome = s->nome;
        l.reparto = s->reparto;
        l.qualifica = s->qualifica;
    }
}

// The cards by codice fiscale (the last card in archive order wins) and the reparti written on
// them, in alphabetical order; nothing when the archive exists and cannot be read. A missing
// archive is not created.
std::optional<std::pair<QHash<QString, DatiScheda>, QStringList>> LeggiSchede();

struct RegistriCartella
{
    // The register folder, open for the pass; not open when it could not be listed.
    std::shared_ptr<FileNativo::Cartella> cartella;
    std::vector<RegistroDaLeggere> registri; // in the order the folder lists them
    QStringList codici; // the code of each register, in the same order
    QStringList nomiNonValidi; // names holding no codice fiscale, sorted
};

// The register files of the folder "Archivio_Lavori", as the folder lists them (one listing, no
// look at each name but for links); a name whose code has neither form of FormaCodiceRegistro is a
// register only when a card in `schede` has that code. No register is opened or created.
RegistriCartella ElencaRegistri(const QHash<QString, DatiScheda> &schede);

struct SchedeERegistri
{
    QHash<QString, DatiScheda> perCodice; // as LeggiSchede
    QStringList reparti;
    RegistriCartella registri; // as ElencaRegistri
};

// LeggiSchede and ElencaRegistri at once: the archive is read while the folder is listed.
// Nothing when the archive cannot be read.
std::optional<SchedeERegistri> LeggiSchedeERegistri();

#pragma once

#include "common/memoriagrande.h"
#include "register/tschedalavoro.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The selected entries of a summary as stored (TSchedaLavoro::Dimensione bytes each).
using DatiVoci = std::vector<char, MemoriaGrande::AllocatoreGrezzo<char>>;

// One hours summary: the entries of a worker's register whose date falls in an interval of days.
//
// A register may hold a great many entries: the summary reads it once through a small buffer,
// keeps the bytes of the selected entries only, and builds an entry line when it is asked for.
struct Riepilogo
{
    enum class Esito {
        Completo,
        // The register could not be opened or read (or the codice fiscale names no file).
        RegistroInaccessibile,
        // The interval's own dates do not read as dates (the request never hands such texts over).
        IntervalloNonValido,
        // An entry whose date, or whose hours when it is in the interval, cannot be read: the
        // computation stopped there. The entries selected before it stay selected, and so does the
        // entry itself when only its hours were unreadable.
        VoceIlleggibile
    };

    Esito esito = Esito::Completo;
    double totale = 0; // hours of the selected entries

    // The unreadable entry, for VoceIlleggibile: its number and its texts as stored.
    int numeroVoce = 0;
    QString dataVoce;
    QString attivitaVoce;
    QString oreVoce;

    // The selected entries as stored (TSchedaLavoro::Dimensione bytes each), in file order. A long
    // register is read in two halves at once: the selected entries of the second half follow in
    // `datiSeguito`.
    DatiVoci dati;
    DatiVoci datiSeguito;

    int Trovate() const { return int((dati.size() + datiSeguito.size()) / TSchedaLavoro::Dimensione); }
    // The stored bytes of the i-th selected entry (0-based).
    const char *Voce(int i) const
    {
        const size_t offset = size_t(i) * TSchedaLavoro::Dimensione;
        return offset < dati.size() ? dati.data() + offset : datiSeguito.data() + (offset - dati.size());
    }
    // The entry line of the i-th selected entry (0-based).
    QString Riga(int i) const;
    // The same line in Windows-1252 at `dest` (room for LunghezzaMassimaRigaLavoro bytes); returns
    // its length. Builds no text.
    int ScriviRiga(int i, char *dest) const;
    // Every entry line, in file order.
    QStringList Righe() const;
    // The total as the screen shows it ("12", "9,5"); "0" when the computation did not complete.
    QString TotaleTesto() const;
    // The warning that names an unreadable entry; empty for other outcomes.
    QString AvvisoVoce() const;
};

// Reads the register of `codiceFiscale` (created empty when missing) in one pass and summarises it
// (below); an unreadable entry ends the pass. The file is closed again before this returns.
Riepilogo CalcolaRiepilogo(const QString &codiceFiscale, const QString &inizio, const QString &fine);

// The interval between two date texts as day numbers (yyyymmdd, both ends included); nothing
// when either end is not a date.
std::optional<std::pair<int, int>> GiorniIntervallo(const QString &inizio, const QString &fine);

// The same summary of the register file at `percorso` as it stands, for readers that go through
// many registers with one interval: nothing is created (a missing file gives
// RegistroInaccessibile). The caller makes sure that the path names a regular file: opening a
// pipe would wait for a writer.
Riepilogo CalcolaRiepilogoFile(const QString &percorso, std::pair<int, int> giorni);

// Keeps the entries of `voci` (whole 149-byte entries, one after the other) whose date lies between
// the dates `inizio` and `fine` (date texts; both ends belong to the interval, dates compared as
// whole days) and adds up their hours (decimal texts with ","), in file order.
Riepilogo CalcolaRiepilogo(const QByteArray &voci, const QString &inizio, const QString &fine);

// Reads the date and the hours of stored entries (TSchedaLavoro::Dimensione bytes each) as the
// summary reads them, for readers that go through whole registers. Keep one reader for a pass: it
// remembers the date texts of unusual forms it has read.
class LettoreVoci
{
public:
    LettoreVoci();
    ~LettoreVoci();
    Q_DISABLE_COPY_MOVE(LettoreVoci)

    // The entry's date as a day number (yyyymmdd); negative when it does not read as a date.
    int Giorno(const char *voce);
    // The entry's hours into `ore`; false when they do not read as a number.
    static bool Ore(const char *voce, double &ore);

private:
    std::unique_ptr<class LettoreDate> m_date;
};

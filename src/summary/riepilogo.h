#pragma once

#include <QString>
#include <QStringList>

// One hours summary: the entries of a worker's register whose date falls in an interval of days.
struct Riepilogo
{
    enum class Esito {
        Completo,
        // The register could not be opened or read (or the codice fiscale names no file).
        RegistroInaccessibile,
        // The interval's own dates do not read as dates (the request never hands such texts over).
        IntervalloNonValido,
        // An entry whose date, or whose hours when it is in the interval, cannot be read: the
        // computation stopped there. `righe` holds the lines listed before it (and its own line when
        // only its hours were unreadable).
        VoceIlleggibile
    };

    Esito esito = Esito::Completo;
    QStringList righe; // entry lines of the selected entries, in file order
    double totale = 0; // hours of the selected entries

    // The unreadable entry, for VoceIlleggibile: its number and its texts as stored.
    int numeroVoce = 0;
    QString dataVoce;
    QString attivitaVoce;
    QString oreVoce;

    int Trovate() const { return int(righe.size()); }
    // The total as the screen shows it ("12", "9,5"); "0" when the computation did not complete.
    QString TotaleTesto() const;
    // The warning that names an unreadable entry; empty for other outcomes.
    QString AvvisoVoce() const;
};

// Reads the register of `codiceFiscale` (created empty when missing), keeps the entries whose date
// lies between the dates `inizio` and `fine` (date texts; both ends belong to the interval, dates
// compared as whole days), lists their entry lines in file order and adds up their hours (decimal
// texts with ","). The file is read once and closed again.
Riepilogo CalcolaRiepilogo(const QString &codiceFiscale, const QString &inizio, const QString &fine);

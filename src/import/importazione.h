#pragma once

#include "import/lettorefoglio.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What the import of cards and the import of work entries share: finding the header row, matching
// a column's heading to a field, and the checks a value goes through before it is stored.
namespace Importazione {

// A heading reduced for matching: letters and digits only, accents dropped, lower case
// ("Cod. fiscale:" and "COD FISCALE" both give "codfiscale").
QString Chiave(const QString &intestazione);

// The header row: among the first 10 rows of the sheet, the one whose cells name the most fields
// (at least two). `campo` gives a heading's field, or -1. Returns its index in foglio.righe, or -1.
int TrovaIntestazione(const LettoreFoglio::Foglio &foglio, const std::function<int(const QString &)> &campo);

// The sentence for a sheet where no header row was found.
QString SenzaIntestazione(const QStringList &esempi);

// The headings of the header row, one for each column up to the last one used in the sheet.
QStringList Intestazioni(const LettoreFoglio::Foglio &foglio, int rigaIntestazione);

enum class Stato {
    DaImportare,
    Avviso, // imported, with warnings
    Duplicato, // skipped unless the user asks for it (already there)
    Errore // never imported
};
QString TestoStato(Stato s);

// A row of the sheet as it would be imported, with what was found on it.
struct Esito
{
    int riga = 0; // the row's number in the sheet
    Stato stato = Stato::DaImportare;
    QStringList errori;
    QStringList avvisi;
    QStringList duplicati;
    // The state's name when it is not the usual one (a work entry without a card).
    QString etichetta;
    QString TestoStato() const
    {
        return etichetta.isEmpty() || stato != Stato::Duplicato ? Importazione::TestoStato(stato) : etichetta;
    }
    QStringList Motivi() const { return errori + duplicati + avvisi; }
    void Chiudi()
    {
        stato = !errori.isEmpty()  ? Stato::Errore
            : !duplicati.isEmpty() ? Stato::Duplicato
            : !avvisi.isEmpty()    ? Stato::Avviso
                                   : Stato::DaImportare;
    }
};

// Checks a value (already trimmed) for a text field of `capacita` characters named `nome`:
// line breaks and tabs inside become blanks (a warning says so), then a character that
// Windows-1252 cannot hold and a value longer than the field are errors. Returns the value as
// it will be stored.
QString ControllaTesto(const QString &valore, int capacita, const QString &nome, Esito &esito);

// A date cell, or a text read as a date text, as "dd/mm/yyyy"; empty when it is neither.
QString TestoData(const LettoreFoglio::Valore &v);

// The value of the cells of the columns mapped to one field, joined by a blank in column order
// (a surname and a name in two columns), each trimmed.
QString Unisci(const LettoreFoglio::Riga &riga, const QList<int> &colonne,
    const std::function<QString(const LettoreFoglio::Valore &)> &testo);

} // namespace Importazione

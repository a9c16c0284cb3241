#pragma once

#include "export/tabella.h"

#include <QList>
#include <QString>
#include <optional>

class ArchivioDipendenti;
class ElencoRisultati;
struct Riepilogo;
struct TSchedaDipendente;
struct TSchedaLavoro;

// What a list hands to its export: the rows taken from the stored records, in the list's order
// (row i of the table is line i of the list), and the name proposed for the file. With no table,
// `avviso` says why; an empty `avviso` means the file behind the list could not be read.
struct ElencoEsportabile
{
    std::optional<Tabella> tabella;
    // Further worksheets of the workbook, after the list's own; the CSV file and Copia hold the
    // list alone.
    QList<Tabella> altriFogli;
    QString nomeFile; // without extension
    QString avviso;
};

// Work entries, one row each: date (a real date when it reads as one), activity, place, time
// text and hours (a number when they read as one).
Tabella TabellaVoci(const QList<TSchedaLavoro> &voci, const QString &foglio);

// The worker register as its screen lists it: every entry with a date, in file order, read afresh
// from the register file at `percorsoRegistro`.
ElencoEsportabile EsportazioneRegistro(const QString &percorsoRegistro, const QString &codiceFiscale);

// The entries of a summary, with the worker's codice fiscale, the interval, the number of entries
// and the total of hours above them (the last two as formulas over the rows). A summary that did
// not complete exports nothing: the avviso says why.
ElencoEsportabile EsportazioneRiepilogo(
    const Riepilogo &riepilogo, const QString &codiceFiscale, const QString &inizio, const QString &fine);

// Found cards, one row each with every field of the card but the attachments; the two dates are
// real dates when they read as dates.
Tabella TabellaSchede(const QList<TSchedaDipendente> &schede);

// The cards of a search list, read from the archive at the positions the list remembers.
ElencoEsportabile EsportazioneRicerca(const ElencoRisultati &elenco, ArchivioDipendenti &archivio);

// The header and the given rows (all of them when `righe` is empty) as text, fields separated by
// tabs and lines by line feeds, ready to paste into a spreadsheet or a mail. Tabs and line breaks
// inside a field become blanks.
QString TestoCopia(const Tabella &tabella, const QList<int> &righe = {});

// A name fit for a file on any system: characters that Windows refuses in a name become "_".
QString NomeFileValido(const QString &nome);

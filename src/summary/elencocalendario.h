#pragma once

#include "export/elencoesportabile.h"
#include "print/report.h"
#include "summary/calendario.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the calendar of the month exports and prints, from a computed calendar and the order of
// its rows on screen (`ordine`: indices into Calendario::righe).
namespace ElencoCalendario {

// The grid's font on paper, in points; it gets smaller, down to PuntiMinimi, only when a day's
// total of all workers would not fit its column otherwise.
constexpr double PuntiStampa = 7;
constexpr double PuntiMinimi = 5;

// "1 G": the day of the month and the weekday's initial, as a column is headed.
QString IntestazioneGiorno(const QDate &giorno);

// "Calendario delle ore dal dd/mm/yyyy al dd/mm/yyyy", with " - reparto X" when filtered.
QString Titolo(const Calendario &c, const QString &reparto);

// The sheet "Calendario": one row a worker (name, codice fiscale, reparto, each day's hours as a
// number, the total as a SUM of the days), the days off shaded, a row of SUM totals under them,
// the interval and the reparto above, the name and code kept in view when scrolling sideways;
// printed landscape, one page wide, the header on every page and the interval in the page header.
// The CSV file holds the same grid without formulas. `reparto` empty: every reparto.
ElencoEsportabile Esportazione(const Calendario &c, const QList<int> &ordine, const QString &reparto);

// The print: A4 landscape, the title and the day headers on every page, one line a worker with the
// name, the days as narrow columns and the total, then the totals of each day and of the workers.
// Throws ErroreReport when the engine fails; when `avanzamento` stops the layout, the report comes
// back with no page prepared.
Report Stampa(const Calendario &c, const QList<int> &ordine, const QString &reparto,
    const QDateTime &adesso = QDateTime::currentDateTime(), Avanzamento *avanzamento = nullptr);

} // namespace ElencoCalendario

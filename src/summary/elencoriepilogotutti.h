#pragma once

#include "export/elencoesportabile.h"
#include "print/report.h"
#include "summary/riepilogotutti.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// What the summary of all workers shows, prints and exports, built from the computed summary and
// the lines on screen (`righe`: indices into RiepilogoTutti::lavoratori, in the list's order).
namespace ElencoRiepilogoTutti {

// The mark of a line whose register could not be read.
inline const QString Illeggibile = QStringLiteral("(registro illeggibile)");

// Number of performances and hours as the list shows them; an unreadable register shows
// Illeggibile in place of the hours and nothing in place of the count.
QString TestoPrestazioni(const LavoratoreRiepilogo &l);
QString TestoOre(const LavoratoreRiepilogo &l);

// A line in fixed columns (name, codice fiscale, reparto, qualifica, performances, hours), as it
// is printed and as "Trova" reads it; the header of those columns.
QString Riga(const LavoratoreRiepilogo &l);
QString Intestazione();

// "Dal   dd/mm/yyyy   al   dd/mm/yyyy", as the one-worker summary writes its interval.
QString TestoIntervallo(const QString &inizio, const QString &fine);

// The one message after the list: how many registers could not be read and whose, how many files
// of the register folder were skipped and which; empty when there is nothing to say.
QString AvvisoRegistri(const RiepilogoTutti &r);

// The print: the title with the interval (and the reparto when the list is filtered), the header,
// the lines, then the interval, the reparto and the totals; the footer with date and time.
// Throws ErroreReport when the engine fails. The layout reports its pages to `avanzamento`; when
// that stops it, the report comes back with no page prepared.
Report Stampa(const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio, const QString &fine,
    const QString &reparto, const QDateTime &adesso = QDateTime::currentDateTime(),
    Avanzamento *avanzamento = nullptr);

// The export: the sheet "Riepilogo" with one row per line (the counts and hours as numbers, a row
// of totals as SUM formulas under them, an unreadable register marked and left out), the interval
// and the reparto above; in the workbook also the sheet "Prestazioni" with every performance of the
// listed workers, by name and then by date (file order on the same day), dates as dates and hours
// as numbers. `reparto` empty: every reparto.
ElencoEsportabile Esportazione(const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio,
    const QString &fine, const QString &reparto);

} // namespace ElencoRiepilogoTutti

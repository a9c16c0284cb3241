#pragma once

#include "export/elencoesportabile.h"
#include "print/report.h"
#include "summary/limitegiornate.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the list of the limit of 400 days shows, prints and exports, built from the computed counts
// and the lines on screen (`righe`: indices into LimiteGiornate::lavoratori, in the list's order).
// `soglia` and `esente` are the settings that mark the lines.
namespace ElencoLimiteGiornate {

// The mark of a line whose register could not be read, in place of its state; its counts are empty.
inline const QString Illeggibile = QStringLiteral("(registro illeggibile)");

// The texts of a line's columns, as the list shows them.
QString TestoGiornate(const LavoratoreLimite &l);
QString TestoRestanti(const LavoratoreLimite &l);
QString TestoSuperamento(const LavoratoreLimite &l);
QString TestoUltima(const LavoratoreLimite &l);
// "oltre il limite", "vicino al limite" or empty.
QString TestoStato(LimiteGiornate::Stato stato);

// "dd/mm/yyyy" of the counts' day.
QString TestoGiorno(const LimiteGiornate &r);

// The one message after the list: how many registers could not be read and whose, how many files
// of the register folder were skipped and which; empty when there is nothing to say.
QString AvvisoRegistri(const LimiteGiornate &r);

// The print: the title with the day (and the reparto when the list is filtered), the header, the
// lines with their state, then the day, the reparto, the threshold and the counts of marked lines;
// the footer with date and time. Throws ErroreReport when the engine fails.
Report Stampa(const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente,
    const QString &reparto, const QDateTime &adesso = QDateTime::currentDateTime(),
    Avanzamento *avanzamento = nullptr);

// The worksheet "Limite 400 giornate": one row per line, days as numbers and dates as dates, the
// day of the counts, the reparto and the threshold above. `reparto` empty: every reparto.
Tabella Foglio(
    const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente, const QString &reparto);

// The export of the list: the worksheet above.
ElencoEsportabile Esportazione(
    const LimiteGiornate &r, const QList<int> &righe, int soglia, bool esente, const QString &reparto);

// The lines of `r` in a reparto (every line when `reparto` is empty), in the list's order.
QList<int> Righe(const LimiteGiornate &r, const QString &reparto);

} // namespace ElencoLimiteGiornate

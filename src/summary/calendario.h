#pragma once

#include "summary/riepilogotutti.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// One worker's row of the calendar.
struct RigaCalendario
{
    // The worker's line in RiepilogoTutti::lavoratori.
    int lavoratore = -1;
    QString nome; // as the summary shows it
    QString codiceFiscale;
    QString reparto;
    bool conScheda = false;
    // Marked as in the summary: no day holds hours and the row stays out of every total.
    bool illeggibile = false;
    int prestazioni = 0;
    double totale = 0; // the summary's own total of the worker
};

// The hours of every listed worker day by day over an interval of at most 31 days, built from a
// computed summary of all workers (its selected entries are read again from memory, no file is
// opened). Each day's hours of a worker, each day's total and the total of the workers are
// compensated sums, so that they add up exactly as the summary's totals do.
struct Calendario
{
    enum class Esito {
        Completo,
        // An end is not a date, or the start comes after the end.
        IntervalloNonValido,
        // More than MassimoGiorni days.
        IntervalloTroppoLungo
    };
    static constexpr int MassimoGiorni = 31;

    Esito esito = Esito::Completo;
    QDate inizio;
    QDate fine;
    QList<RigaCalendario> righe; // in the order of the lines handed over
    // Hours of row r on day g at ore[r * Giorni() + g]; 0 where the worker has none.
    std::vector<double> ore;
    // Each day's hours of every readable row.
    QList<double> totaliGiorno;
    // The summary's totals of the same lines (the grand total among them).
    TotaliRiepilogo totali;

    int Giorni() const { return inizio.isValid() && fine.isValid() ? int(inizio.daysTo(fine)) + 1 : 0; }
    QDate Giorno(int g) const { return inizio.addDays(g); }
    double Ore(int riga, int giorno) const { return ore[size_t(riga) * size_t(Giorni()) + size_t(giorno)]; }
};

// The calendar of the lines `righe` (indices into r.lavoratori, in the order to show) between the
// date texts `inizio` and `fine`, which must be the interval `r` was computed for.
Calendario CalcolaCalendario(
    const RiepilogoTutti &r, const QList<int> &righe, const QString &inizio, const QString &fine);

// The lines the summary of all workers lists: of the reparto (every reparto when empty), and,
// unless `senzaPrestazioni`, only the workers with performances or an unreadable register.
QList<int> RigheRiepilogo(const RiepilogoTutti &r, const QString &reparto, bool senzaPrestazioni);

namespace TestiCalendario {

// A day's hours as a cell shows them: empty for none, otherwise "7,5", "8".
QString Ore(double ore);
// "L", "M", "M", "G", "V", "S", "D" from Monday to Sunday.
QString Iniziale(const QDate &giorno);
// "Gennaio 2026".
QString Mese(int anno, int mese);
// The first and last day of a month named as Mese() writes it; nothing for another text.
std::optional<std::pair<QDate, QDate>> IntervalloMese(const QString &testo);
// The message that refuses an interval longer than the calendar holds.
QString AvvisoTroppoLungo(const QString &inizio, const QString &fine);

} // namespace TestiCalendario

#pragma once

#include "print/report.h"

#include <QDateTime>
#include <QStringList>

class Avanzamento;

// The three list prints (work register, hours summary, search list) on the shared list template:
// a title band, one data band whose memo holds every line and splits across pages, and a footer
// after the last line. Each function returns the template filled and prepared, ready to print;
// failures of the engine throw ErroreReport. The layout reports its pages to `avanzamento`; when
// that stops it, the report comes back with no page prepared.
namespace StampeElenco {

// Height of a body line and the space the data band keeps under its memo, in report units.
constexpr double AltezzaRiga = 12.822;
constexpr double MargineBanda = 10.0;

// The list template; with `valutaParentesi` false its memos print text in brackets as it stands.
Report ModelloElenco(bool valutaParentesi);

// Empties the body memo, adds the lines and sets the heights of the memo and of its band.
void RiempiCorpo(Report &report, const QStringList &righe);

// "Stampa eseguita in data dd/mm/yyyy alle ore <time>", the time in the system's long format.
QString PiedeConOra(const QDateTime &adesso);

// The work register: the title with the worker's name, the list lines, a separator and the
// count; the footer's [DATE] gives the date of printing.
Report Registro(const QString &nome, const QStringList &righe, const QString &totale,
    const QDateTime &adesso = QDateTime::currentDateTime(), Avanzamento *avanzamento = nullptr);

// The hours summary of a codice fiscale: the lines, a separator, the interval, the count of lines
// and the total of hours; the footer with date and time.
Report Riepilogo(const QString &codiceFiscale, const QStringList &righe, const QString &intervallo,
    const QString &totaleOre, const QDateTime &adesso = QDateTime::currentDateTime(),
    Avanzamento *avanzamento = nullptr);

// The search list: every result line, nothing else; the footer with date and time.
Report Ricerca(const QStringList &righe, const QDateTime &adesso = QDateTime::currentDateTime(),
    Avanzamento *avanzamento = nullptr);

} // namespace StampeElenco

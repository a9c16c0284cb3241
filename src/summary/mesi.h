#pragma once

#include <QString>
#include <QStringList>

// The day and month fields of the summary request and the date texts built from them.
namespace Mesi {

// "Gennaio" to "Dicembre", as the month list shows them.
const QStringList &Nomi();

// "01" to "31", as the day list shows them.
const QStringList &Giorni();

// The two-digit number of a month name ("marzo" gives "03"); the name is trimmed and only A to Z
// are folded, so "MARZO" and " Marzo " pass. Empty when the name is not a month.
QString Numero(const QString &nome);

// True when the trimmed text is one of "01" to "31".
bool GiornoValido(const QString &testo);

// day + "/" + month number + "/" + year, each trimmed ("05", "Marzo", "2024" give "05/03/2024");
// empty when the month is not a month name.
QString TestoData(const QString &giorno, const QString &mese, const QString &anno);

} // namespace Mesi

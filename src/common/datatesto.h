#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Date texts: day/month/year separated by "/", read leniently.
//
// Blanks may stand around each number and separator; a number has one to four digits. A year of
// one or two digits lies in the hundred years that begin 50 years before `annoCorrente`; three or
// four digits stand as written. The year may be left out with its separator (the current year),
// and one more "/" may follow the year. The date must exist in the Gregorian calendar (year 1 on).
std::optional<QDate> LeggiData(const QString &testo, int annoCorrente);
std::optional<QDate> LeggiData(const QString &testo); // current year from the system clock

// "dd/mm/yyyy".
QString ScriviData(const QDate &d);

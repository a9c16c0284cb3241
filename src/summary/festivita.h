#pragma once

#include <QDate>
#include <QList>

// The days on which the whole of Italy stops by law, for the calendar of the month.
namespace Festivita {

// Easter Sunday of a Gregorian year (1583 on).
QDate Pasqua(int anno);

// The national holidays of a year, in date order: 1 and 6 January, Easter and Easter Monday,
// 25 April, 1 May, 2 June, 15 August, 4 October (from 2026), 1 November, 8, 25 and 26 December.
QList<QDate> Nazionali(int anno);

// Whether the day is one of the national holidays.
bool Nazionale(const QDate &giorno);

// Saturday, Sunday or a national holiday: the days the calendar shades.
bool NonLavorativo(const QDate &giorno);

} // namespace Festivita

/*
 * Computes Easter with integer arithmetic and builds each year's sorted list of fixed and
 * Easter-based national holidays. Nazionale and NonLavorativo build that list again on every call.
 */
#include "summary/festivita.h"

#include <algorithm>

namespace Festivita {

// Integer steps only; the month comes out as March or April and the day from the same remainder.
QDate Pasqua(int anno)
{
    // The anonymous Gregorian computus (Meeus, Jones, Butcher).
    const int a = anno % 19;
    const int b = anno / 100;
    const int c = anno % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int mese = (h + l - 7 * m + 114) / 31;
    const int giorno = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(anno, mese, giorno);
}

QList<QDate> Nazionali(int anno)
{
    const QDate pasqua = Pasqua(anno);
    // Easter Monday is the day after the computed Easter; the other days are built straight from
    // the year.
    QList<QDate> giorni {QDate(anno, 1, 1), QDate(anno, 1, 6), pasqua, pasqua.addDays(1), QDate(anno, 4, 25),
        QDate(anno, 5, 1), QDate(anno, 6, 2), QDate(anno, 8, 15), QDate(anno, 11, 1), QDate(anno, 12, 8),
        QDate(anno, 12, 25), QDate(anno, 12, 26)};
    // Saint Francis of Assisi, a national holiday again since 2026.
    if (anno >= 2026)
        giorni.append(QDate(anno, 10, 4));
    // Easter falls among the fixed days in a different place each year, and the conditional day is
    // appended last, so the list is sorted before it is returned.
    std::sort(giorni.begin(), giorni.end());
    return giorni;
}

bool Nazionale(const QDate &giorno)
{
    // An invalid day is never a holiday; otherwise the year's list is built again and searched.
    return giorno.isValid() && Nazionali(giorno.year()).contains(giorno);
}

bool NonLavorativo(const QDate &giorno)
{
    // dayOfWeek numbers Monday as 1, so 6 and 7 are Saturday and Sunday.
    return giorno.dayOfWeek() >= 6 || Nazionale(giorno);
}

} // namespace Festivita

#include "common/numerotesto.h"

#include "common/testo.h"

#include <QLocale>

std::optional<double> LeggiDecimale(const QString &testo)
{
    const QString t = Trim(testo);
    qsizetype i = 0;
    const qsizetype n = t.size();
    QString c; // the number in C locale form
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        c.append(t.at(i++));
    qsizetype digits = 0;
    while (i < n && t.at(i).isDigit() && t.at(i).unicode() < 128) {
        c.append(t.at(i++));
        ++digits;
    }
    if (i < n && t.at(i) == u',') {
        c.append(u'.');
        ++i;
        while (i < n && t.at(i).unicode() >= u'0' && t.at(i).unicode() <= u'9') {
            c.append(t.at(i++));
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (t.at(i) == u'e' || t.at(i) == u'E')) {
        c.append(u'e');
        ++i;
        if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
            c.append(t.at(i++));
        qsizetype expDigits = 0;
        while (i < n && t.at(i).unicode() >= u'0' && t.at(i).unicode() <= u'9') {
            c.append(t.at(i++));
            ++expDigits;
        }
        if (expDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

QString ScriviDecimale(double valore)
{
    if (valore == 0)
        return QStringLiteral("0");
    QString s = QString::number(valore, 'g', 15);
    s.replace(u'.', u',');
    return s;
}

/*
 * Converts between doubles and decimal texts that use a comma separator. LeggiDecimale rewrites
 * the accepted text in C locale form and lets QLocale::c() parse it. ScriviDecimale spells out the
 * significant digits in full, with no exponent.
 */
#include "common/numerotesto.h"

#include "common/testo.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

std::optional<double> LeggiDecimale(const QString &testo)
{
    const QString t = Trim(testo);
    qsizetype i = 0;
    const qsizetype n = t.size();
    QString c; // the number in C locale form
    if (i < n && (t.at(i) == u'+' || t.at(i) == u'-'))
        c.append(t.at(i++));
    qsizetype digits = 0;
    // Only ASCII digits count, because isDigit alone would also pass digits of other scripts,
    // which the C locale cannot read.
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
    // A sign alone or a lone "," is no number, while ",5" and "5," are both accepted.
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
    // Anything left over, such as a "." or a second ",", rejects the whole text.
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
    if (!std::isfinite(valore))
        return QString::number(valore);
    // The 15 significant digits and the exponent, written out in full: an exponent is no way to
    // show hours ("1e+15", "1e-05").
    const QString e = QString::number(std::fabs(valore), 'e', 14); // d.ddddddddddddddde±x
    const qsizetype posE = e.indexOf(u'e');
    QString cifre = e.left(posE);
    cifre.remove(u'.');
    // For 12.5 the text is 1.25000000000000e+01, which gives the digits 125 and exponent 1, so the
    // last branch writes 12,5.
    while (cifre.size() > 1 && cifre.endsWith(u'0'))
        cifre.chop(1);
    const int esponente = e.mid(posE + 1).toInt();
    QString s;
    if (esponente < 0) {
        // 0.00001 has exponent -5, so four zeros follow "0," and then the digit 1, giving 0,00001.
        s = u"0,"_s + QString(-esponente - 1, u'0') + cifre;
    } else if (esponente + 1 >= cifre.size()) {
        // 1e15 has the single digit 1 and exponent 15, so fifteen zeros are appended.
        s = cifre + QString(esponente + 1 - cifre.size(), u'0');
    } else {
        s = cifre.left(esponente + 1) + u',' + cifre.mid(esponente + 1);
    }
    return valore < 0 ? u'-' + s : s;
}

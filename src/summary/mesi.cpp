/*
 * Builds the request's month and day lists once, as function statics, and turns a month name with
 * day and year texts into a date text by finding the trimmed, case-folded name in the month list.
 */
#include "summary/mesi.h"

#include "common/testo.h"

using namespace Qt::StringLiterals;

namespace Mesi {

const QStringList &Nomi()
{
    static const QStringList nomi {u"Gennaio"_s, u"Febbraio"_s, u"Marzo"_s, u"Aprile"_s, u"Maggio"_s,
        u"Giugno"_s, u"Luglio"_s, u"Agosto"_s, u"Settembre"_s, u"Ottobre"_s, u"Novembre"_s, u"Dicembre"_s};
    return nomi;
}

const QStringList &Giorni()
{
    static const QStringList giorni = [] {
        QStringList g;
        for (int i = 1; i <= 31; ++i)
            g.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
        return g;
    }();
    return giorni;
}

QString Numero(const QString &nome)
{
    // Both sides are folded with MinuscoleAZ, so that only case differences between A and Z are
    // ignored.
    const QString cercato = MinuscoleAZ(Trim(nome));
    const QStringList &nomi = Nomi();
    for (int i = 0; i < nomi.size(); ++i) {
        // Index i gives month i + 1: "Marzo" sits at 2 and gives "03".
        if (MinuscoleAZ(nomi.at(i)) == cercato)
            return QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    }
    return QString();
}

bool GiornoValido(const QString &testo)
{
    return Giorni().contains(Trim(testo));
}

QString TestoData(const QString &giorno, const QString &mese, const QString &anno)
{
    const QString numero = Numero(mese);
    if (numero.isEmpty())
        return QString();
    // The day and year are only trimmed, not checked here, so "5" stays "5".
    return Trim(giorno) + u'/' + numero + u'/' + Trim(anno);
}

} // namespace Mesi

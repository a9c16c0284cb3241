#include "export/tabella.h"

#include "common/datatesto.h"
#include "common/numerotesto.h"

#include <cmath>

namespace {

// Spreadsheets count days from 1900 and take 1900 for a leap year: days before March 1900 would
// come out one day off, and days before 1900 not at all.
const QDate PrimoGiornoSicuro(1900, 3, 1);

} // namespace

Cella Cella::DiTesto(const QString &testo)
{
    Cella c;
    c.tipo = Tipo::Testo;
    c.testo = testo;
    return c;
}

Cella Cella::DiNumero(double valore, int decimali)
{
    Cella c;
    c.tipo = Tipo::Numero;
    c.numero = valore;
    if (decimali >= 0) {
        c.decimali = quint8(qMin(decimali, 255));
        return c;
    }
    const QString scritto = ScriviDecimale(valore);
    const qsizetype virgola = scritto.indexOf(u',');
    // A value so large or small that it is written with an exponent keeps no fixed decimals.
    if (virgola >= 0 && !scritto.contains(u'e'))
        c.decimali = quint8(scritto.size() - virgola - 1);
    return c;
}

Cella Cella::DiData(const QDate &data)
{
    Cella c;
    c.tipo = Tipo::Data;
    c.data = data;
    return c;
}

QString Cella::Testo() const
{
    switch (tipo) {
    case Tipo::Testo:
        return testo;
    case Tipo::Numero:
        return ScriviDecimale(numero);
    case Tipo::Data:
        return ScriviData(data);
    case Tipo::Vuota:
        break;
    }
    return QString();
}

Cella CellaData(const QString &testo, int annoCorrente)
{
    const std::optional<QDate> d = LeggiData(testo, annoCorrente);
    if (d && *d >= PrimoGiornoSicuro)
        return Cella::DiData(*d);
    return Cella::DiTesto(testo);
}

Cella CellaNumero(const QString &testo)
{
    const std::optional<double> v = LeggiDecimale(testo);
    if (!v || !std::isfinite(*v))
        return Cella::DiTesto(testo);
    // The decimals as written, read off the text: cheaper than writing the number again.
    const qsizetype virgola = testo.indexOf(u',');
    if (testo.contains(u'e', Qt::CaseInsensitive))
        return Cella::DiNumero(*v);
    if (virgola < 0)
        return Cella::DiNumero(*v, 0);
    qsizetype cifre = 0;
    while (virgola + 1 + cifre < testo.size() && testo.at(virgola + 1 + cifre).isDigit())
        ++cifre;
    return Cella::DiNumero(*v, int(cifre));
}

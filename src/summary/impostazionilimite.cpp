/*
 * Reads and writes the two settings of the day limit in the INI settings file. Each call opens the
 * file afresh, so a value that was saved is what the next Leggi sees.
 */
#include "summary/impostazionilimite.h"

#include "common/cartelle.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace {

const QString ChiaveSoglia = u"LimiteGiornate/Soglia"_s;
const QString ChiaveEsente = u"LimiteGiornate/SettoreEsente"_s;

} // namespace

ImpostazioniLimite ImpostazioniLimite::Leggi()
{
    const QSettings s(Cartelle::FileImpostazioni(), QSettings::IniFormat);
    ImpostazioniLimite i;
    bool numero = false;
    // A missing key or a non-number leaves numero false, and a number outside 0 to SogliaMassima
    // (say 450) is dropped too; either way the default stays. A missing esente reads as false.
    const int soglia = s.value(ChiaveSoglia).toInt(&numero);
    if (numero && soglia >= 0 && soglia <= SogliaMassima)
        i.soglia = soglia;
    i.esente = s.value(ChiaveEsente, false).toBool();
    return i;
}

bool ImpostazioniLimite::Salva() const
{
    QSettings s(Cartelle::FileImpostazioni(), QSettings::IniFormat);
    s.setValue(ChiaveSoglia, soglia);
    s.setValue(ChiaveEsente, esente);
    // sync writes at once so that status() can report whether the write failed.
    s.sync();
    return s.status() == QSettings::NoError;
}

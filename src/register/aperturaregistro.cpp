/*
 * Decides, in a fixed order, whether a worker's register may be opened from the card, and maps
 * each outcome to the warning shown.
 */
#include "register/aperturaregistro.h"

#include "common/testo.h"

using namespace Qt::StringLiterals;

EsitoAperturaRegistro ControllaAperturaRegistro(
    const QString &posizione, const QString &nome, const QString &codiceFiscale)
{
    // Only the first failed check is returned: a card that is both unsaved and nameless gives
    // SchedaNonSalvata.
    if (Trim(posizione).isEmpty())
        return EsitoAperturaRegistro::SchedaNonSalvata;
    if (Trim(nome).isEmpty())
        return EsitoAperturaRegistro::NomeMancante;
    if (Trim(codiceFiscale).isEmpty())
        return EsitoAperturaRegistro::CodiceFiscaleMancante;
    return EsitoAperturaRegistro::Consentita;
}

QString AvvisoAperturaRegistro(EsitoAperturaRegistro esito)
{
    switch (esito) {
    case EsitoAperturaRegistro::Consentita:
        break;
    case EsitoAperturaRegistro::SchedaNonSalvata:
        return u"Attenzione: la registrazione delle prestazioni lavorative può avvenire soltanto dopo aver "
               u"salvato la scheda del lavoratore."_s;
    case EsitoAperturaRegistro::NomeMancante:
        return u"Attenzione: per registrare le prestazioni lavorative è necessario indicare il nome del "
               u"lavoratore."_s;
    case EsitoAperturaRegistro::CodiceFiscaleMancante:
        return u"Attenzione: per registrare le prestazioni lavorative è necessario indicare il codice "
               u"fiscale del lavoratore."_s;
    }
    // Reached for Consentita and for any value outside the enum. The empty string means there is
    // no warning to show.
    return QString();
}

#pragma once

#include <QString>

// What the card checks before it opens a worker's register, in this order: the card must be in
// the archive (its position label holds a number), and it must carry a name and a codice fiscale.
enum class EsitoAperturaRegistro {
    Consentita,
    SchedaNonSalvata, // warn; the focus stays where it is
    NomeMancante, // warn; focus to the card's txtDipendente
    CodiceFiscaleMancante // warn; focus to the card's txtCodFisc
};

// Takes the texts of the card's lblPosizione, txtDipendente and txtCodFisc (trimmed here again)
// and returns the first check that fails, or Consentita.
EsitoAperturaRegistro ControllaAperturaRegistro(
    const QString &posizione, const QString &nome, const QString &codiceFiscale);

// The warning the card shows for a failed check; empty for Consentita.
QString AvvisoAperturaRegistro(EsitoAperturaRegistro esito);

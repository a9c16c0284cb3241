#pragma once

#include <QString>

// True when the text is 11 digits 0 to 9 whose last one is the check digit of the partita IVA
// (a Luhn sum over the first ten).
bool ControllaPartitaIva(const QString &numero);

// The office code held in a partita IVA: its 8th, 9th and 10th characters.
QString CodiceUfficioIva(const QString &numero);

// The name of the VAT office with the given three-character code ("001" to "102", "120", "121"),
// or the empty text for a code without an entry.
QString NomeUfficioIva(const QString &codice);

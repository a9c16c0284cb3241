#pragma once

#include <QString>
#include <optional>

// Check character of the Italian codice fiscale.
//
// The odd and even tables of the tax register cover the characters "0" to "Z"; the seven
// characters between "9" and "A" count 0. Only the 16th character is tested: it must be the letter
// "A" + (sum of the first fifteen values modulo 26). The code is expected in upper case.
//
// Returns std::nullopt, and computes nothing, when the text is not exactly 16 characters long
// (callers test the length first and tell the user). A character outside the tables (a blank, a
// lower-case or accented letter) makes the code not valid.
std::optional<bool> ControllaCodiceFiscale(const QString &codice);

// Which check the card's codice fiscale button opens for its (trimmed) text: a text made only of
// the digits 0 to 9 is a partita IVA typed in the codice fiscale field; anything else, the empty
// text included, goes to the codice fiscale check.
enum class ControlloDaCodFisc { CodiceFiscale, PartitaIva };
ControlloDaCodFisc ScegliControlloDaCodFisc(const QString &testo);

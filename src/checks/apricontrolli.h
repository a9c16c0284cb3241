#pragma once

#include <QString>

class QWidget;

// What the card's three check buttons do. Each builds a fresh check screen over `card`, writes the
// given text into it (trimmed), shows it modally and destroys it when it closes; nothing comes back
// to the card. Pass the text of the card's field as it stands.

// btnCodFisc: a text of the digits 0 to 9 only is checked as a partita IVA; anything else, the empty
// text included, as a codice fiscale (see ScegliControlloDaCodFisc).
void ApriControlloCodFisc(QWidget *card, const QString &txtCodFisc);
// btnIban.
void ApriControlloIban(QWidget *card, const QString &txtIban);
// btnPartitaIva.
void ApriControlloPartitaIva(QWidget *card, const QString &txtPartitaIva);

#pragma once

#include <QString>
#include <optional>

// Decimal number texts with "," as the decimal separator.

// Reads an optional sign, digits with at most one ",", and an optional exponent; blanks around
// the number are allowed. "." is not a separator here.
std::optional<double> LeggiDecimale(const QString &testo);

// Shortest form with at most 15 significant digits; a whole number has no decimals
// (12, 9,5, 0,1), and never with an exponent (1000000000000000, 0,00001).
QString ScriviDecimale(double valore);

#pragma once

#include <QString>

// The mod-97 test of an IBAN (ISO 13616, ISO 7064 MOD 97-10).

// Every letter A to Z replaced by its two-digit number (A = 10, ... Z = 35); lower-case letters and
// every other character stay as they are.
QString LettereInNumeri(const QString &testo);

// The remainder modulo 97 of the number an IBAN stands for, from 0 to 96: letters a to z are
// upper-cased, the first "IBAN" (wherever it stands) is dropped, the first four characters are
// appended and then the first four dropped (so a text shorter than four keeps only the part of
// itself past the fourth character of the doubled text) and the letters become numbers. Returns 0 when what
// is left is empty or holds anything but the digits 0 to 9 (so a blank, a hyphen or an accented letter gives
// 0).
int ResiduoIban(const QString &testo);

// True when the text, with every blank (U+0020) removed, leaves the remainder 1. Neither the
// country code nor the length is tested here.
bool ControllaIban(const QString &testo);

#pragma once

#include "archive/tschedadipendente.h"

#include <QString>
#include <QStringView>

// The result line of a found card, in fixed columns so that the lines of the list line up in a
// fixed-pitch font:
//   Dipendente fitted to 26, "  Cel. ", Cel fitted to 14, "  Qual. ", Qualifica fitted to 24,
//   "  Rep. ", Reparto fitted to 24, "  Disp. ", Disponibilita whole.
// Every value is trimmed first; "fitted to n" pads with blanks or cuts at n characters, no mark.
// The line depends only on the record.

// A stored Disponibilita holds at most 120 characters, so no line of a stored record is longer.
inline constexpr int LunghezzaMassimaRiga = 26 + 7 + 14 + 8 + 24 + 7 + 24 + 8 + 120;

QString RigaRisultato(const TSchedaDipendente &scheda);

// The line of a record in its stored form, written at `dest` in Windows-1252, one byte a
// character (room for LunghezzaMassimaRiga bytes); returns its length. Decoding these bytes gives
// RigaRisultato() of the decoded record.
int ScriviRigaRisultato(const char *record, char *dest);

// The compact form of a result line, for lists that hold many: the five values only, trimmed and
// cut to their columns, each after a byte with its length, without the blanks and captions that
// every line has in the same places. A line is rebuilt from it byte for byte.
namespace RigaCompatta {

// The values' columns (the last one is whole) and where each value's column starts in the line.
inline constexpr int NumeroValori = 5;
inline constexpr int Colonne[NumeroValori] = {26, 14, 24, 24, 120};
inline constexpr int InizioNellaRiga[NumeroValori] = {0, 33, 55, 86, 118};
// The bytes of the longest compact line.
inline constexpr int LunghezzaMassima = NumeroValori + 26 + 14 + 24 + 24 + 120;

// Writes the compact line of a stored record at `dest` (room for LunghezzaMassima bytes);
// returns its length.
int Scrivi(const char *record, char *dest);
// The length of the compact line at `compatta`.
int Lunghezza(const char *compatta);
// The result line a compact line stands for, at `dest` (room for LunghezzaMassimaRiga bytes) in
// Windows-1252; returns its length. The same bytes as ScriviRigaRisultato() of the record.
int Espandi(const char *compatta, char *dest);

} // namespace RigaCompatta

// The order of the result list: the letters A to Z compare without regard to case (folded to
// capitals), every other character by its code; a line that is the start of another comes first.
// Negative, zero or positive.
int ConfrontaRighe(QStringView a, QStringView b);

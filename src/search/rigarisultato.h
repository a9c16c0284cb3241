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

// The order of the result list: the letters A to Z compare without regard to case (folded to
// capitals), every other character by its code; a line that is the start of another comes first.
// Negative, zero or positive.
int ConfrontaRighe(QStringView a, QStringView b);

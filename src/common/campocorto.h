#pragma once

#include "common/cp1252.h"

#include <QString>

// A short string field of capacity N occupies N + 1 bytes: a length byte L, then L characters in
// Windows-1252; the bytes after the text carry no meaning.
namespace CampoCorto {

// Trims the value, keeps at most `capacita` characters, converts it and writes the field at
// `dest` (capacita + 1 bytes); the unused bytes are zeroed.
void Scrivi(char *dest, int capacita, const QString &valore, Cp1252::Mancante m);

// Reads the field at `src` and trims it. A length byte larger than the capacity is read as the
// capacity, so a reader never leaves the field.
QString Leggi(const char *src, int capacita);

// Writes the trimmed bytes of the field at `src` to `dest` as a fixed column: fitted to `n` (cut,
// or padded with blanks) when n > 0, whole otherwise. Builds no text; returns the bytes written.
int ScriviColonna(const char *src, int capacita, int n, char *dest);

} // namespace CampoCorto

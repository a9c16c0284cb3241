#pragma once

#include <QString>
#include <array>

// The attached documents of the cards: files of any kind copied into the folder
// "Documenti_Allegati" beside the program and known to a card only by their bare names. Files of
// all cards lie side by side; two cards that attach files of the same name share one file.
namespace Allegati {

constexpr int NumeroAllegati = 3;

// The three names and descriptions of a card, slot by slot (the record's fields 26 to 31).
struct Valori
{
    std::array<QString, NumeroAllegati> file;
    std::array<QString, NumeroAllegati> descrizione;

    friend bool operator==(const Valori &, const Valori &) = default;
};

// The attachments folder, ending with the directory separator.
QString Cartella();

// A bare file name: not empty, no folder separator of any platform, not "." or "..". Only such a
// name, the trimmed text of a record or of the screen, is opened or written to, so no record can
// point outside the folder.
bool NomeSemplice(const QString &nome);

// The file of an attachment name (trimmed here); empty when the name is not a bare one.
QString Percorso(const QString &nome);

// The longest name a record keeps.
constexpr int LunghezzaMassima = 250;

// The name under which a file called `nome` can be attached so that the record, which keeps a
// name in Windows-1252 and at most LunghezzaMassima characters, leads back to it: a character the
// code page lacks becomes its closest one ("ș" gives "s") or "_", and a name too long is shortened
// keeping its extension. The trimmed name itself when it fits already (composed, NFC).
QString NomeRegistrabile(const QString &nome);

// `nome` when no file of that name is in the folder; otherwise the first free name made by adding
// " (2)", " (3)"... before the extension, kept within LunghezzaMassima characters.
QString NomeLibero(const QString &nome);

// Copies the file `origine` into the folder as `nome`, creating the folder (and its parents)
// when it is missing and replacing any file of that name. The old file stays whole if the copy
// fails. False when the name is not bare, the folder cannot be made, the source cannot be read or
// the copy cannot be written.
bool Copia(const QString &origine, const QString &nome);

} // namespace Allegati

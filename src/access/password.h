#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// The access password, one for the whole installation. It is kept in the INI text file
// "unins000.dll" in the data folder, section "Accesso", key "Valore", scrambled by a
// reversible 16-bit key stream and written as upper-case hexadecimal, two digits a character.
// The scrambling only keeps the password from being read at a glance; it is no cipher.
//
// Every password the program stores is upper-cased (a to z only) and trimmed by its caller.
// Characters are taken by their code, which must lie between 0 and 255; at most 255 of them.

// The three constants of the key stream. The installed ones are settings of the build and must
// be the ones the installation's password file was written with.
struct ChiavePassword
{
    quint16 inizio;
    quint16 moltiplicatore;
    quint16 addendo;

    static ChiavePassword Installata();
};

inline constexpr int LunghezzaMassimaPassword = 255;

// True when the text can be stored in the scrambled form: at most 255 characters, none above
// code 255. A text that fails this would be stored cut or altered.
bool PasswordMemorizzabile(const QString &testo);

// The scrambled form of the first 255 characters of the text, each taken as the low 8 bits of its
// code; empty for an empty text.
QString CodificaPassword(const QString &testo, ChiavePassword chiave = ChiavePassword::Installata());

// The plain text of a scrambled form. Digits are accepted in either case and an odd last digit is
// ignored. An empty optional when a pair of digits is not hexadecimal.
std::optional<QString> DecodificaPassword(
    const QString &esadecimale, ChiavePassword chiave = ChiavePassword::Installata());

// "unins000.dll" in the data folder.
QString PercorsoFilePassword();

// The stored password in plain text, trimmed. The empty text when the file, the section or the
// key is missing. An empty optional when the stored value is not hexadecimal or the file exists
// but cannot be read.
std::optional<QString> LeggiPassword();
std::optional<QString> LeggiPassword(const QString &percorsoFile);

// Stores the password (already upper-cased and trimmed) as the value of "Valore" in section
// "Accesso", creating the file, section or key where missing and keeping every other line of the
// file as it was. The file is replaced as a whole, so a failure leaves the old one untouched.
// False when the password cannot be stored (PasswordMemorizzabile) or the file cannot be read or
// written.
bool ScriviPassword(const QString &nuova);
bool ScriviPassword(const QString &percorsoFile, const QString &nuova);

// The first-access password set by the build, upper-cased and trimmed as it is stored.
QString PasswordPrimoAccesso();

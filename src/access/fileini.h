#pragma once

#include <QByteArray>
#include <optional>

// A small reader and writer for the INI text of the password file, working on the file's bytes so
// that every line it does not touch is kept exactly as it was (comments, other sections, line
// endings). Section and key names are compared without regard to case and surrounding blanks, as
// the Windows profile functions do; the first matching section and key win.
namespace FileIni {

// The value of key in section, blanks around it removed (and one pair of enclosing quotes, as the
// profile functions do); empty optional when the section or the key is missing.
std::optional<QByteArray> Leggi(const QByteArray &testo, const QByteArray &sezione, const QByteArray &chiave);

// The text with key in section set to valore: the key's line is rewritten in place, or added at
// the end of the section, or the section is added at the end of the text.
QByteArray Imposta(
    const QByteArray &testo, const QByteArray &sezione, const QByteArray &chiave, const QByteArray &valore);

} // namespace FileIni

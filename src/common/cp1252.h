#pragma once

#include <QByteArray>
#include <QString>

// Windows-1252, one byte a character. Our own table keeps the conversion independent of the
// codecs a Qt build happens to carry.
namespace Cp1252 {

// How a character that the code page lacks is written.
enum class Mancante {
    Somigliante, // its closest Windows-1252 character (the base letter of "ā" is "a"), else '?'
    Interrogativo // always '?'
};

// Converts one character (a code point) to its byte; a code point the page lacks gives '?' or,
// with Mancante::Somigliante, its closest character when one exists.
char DaCodice(char32_t cp, Mancante m);

// Converts a text, one byte per character: the text is composed first (NFC), so a letter written
// as a base and a combining accent is one character; a surrogate pair is one character. With
// Mancante::Somigliante a combining mark left over after a character is dropped with it.
QByteArray Codifica(const QString &testo, Mancante m);

// Converts bytes back to text. The five bytes the page leaves undefined map to the C1 controls
// of the same value, so every byte reads back to what it was.
QString Decodifica(const char *data, qsizetype len);
inline QString Decodifica(const QByteArray &b)
{
    return Decodifica(b.constData(), b.size());
}

} // namespace Cp1252

#pragma once

#include <QImage>
#include <QString>
#include <optional>

// The photo file of each position in the archive, named and placed in the data folder by
// LayoutDati. A position and its photo stay paired for good, since records
// are never moved or deleted; the card, the search and the slideshow all name photos through here.
namespace FotoScheda {

// The photo folder, ending with the directory separator.
QString Cartella();

// The photo file of a position, given as the text of the card's position label (trimmed here).
QString Percorso(const QString &posizione);

// The longest side of a picture as the program holds it: more than the card's frame, the print and
// a full screen need, far less than a camera's 48 megapixels (which Qt's default allocation limit
// would refuse to decode at all).
constexpr int LatoMassimo = 4000;

// Reads a picture file (JPEG or bitmap, told by its content) whole: a picture with a longer side
// than LatoMassimo is scaled down to it while decoding, proportions kept. Empty when the file
// cannot be read, is not a picture or does not decode whole (a JPEG cut short, which Qt would
// show half grey). `raddrizza` turns a camera's photo upright as its EXIF data says.
std::optional<QImage> LeggiImmagine(const QString &percorso, bool raddrizza = false);

// True when `dati` is a JPEG stream that reaches its end-of-image marker.
bool JpegIntero(QByteArrayView dati);

// Reads the photo of a position with LeggiImmagine(), creating the photo folder first when it is
// missing. Empty when the folder cannot be made, the file is missing or it is not a picture read
// whole.
std::optional<QImage> Leggi(const QString &posizione);

// Writes the picture as the JPEG photo of a position, replacing any earlier one; the old file
// stays as it was if the new one cannot be written whole. False when the folder cannot be made
// or the file cannot be written.
bool Scrivi(const QString &posizione, const QImage &foto);

// Writes the picture to a file the user chose ("Salva foto su disco"), in the format its
// extension names (JPEG for ".jpg", and for an extension that names no format the program can
// write). An existing file is replaced whole or left as it was. False when it cannot be written.
// The dialog and the warning of this action are in photo/dialoghifoto.h.
bool Esporta(const QString &percorso, const QImage &foto);

// The warning shown when an export fails; the picture stays where it was.
QString AvvisoEsportazioneFallita();

} // namespace FotoScheda

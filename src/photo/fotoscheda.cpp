#include "photo/fotoscheda.h"

#include "common/cartelle.h"
#include "common/layoutdati.h"
#include "common/sostituzione.h"
#include "common/testo.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace FotoScheda {

namespace {

constexpr int kQualitaJpeg = 90;

bool PreparaCartella()
{
    return Sostituzione::CreaCartella(Cartella());
}

// JPEG has no transparency: a picture with an alpha channel is laid on white first, so a
// transparent corner does not turn black.
QImage SenzaTrasparenza(const QImage &foto)
{
    if (!foto.hasAlphaChannel())
        return foto;
    QImage piena(foto.size(), QImage::Format_RGB32);
    piena.fill(Qt::white);
    QPainter p(&piena);
    p.drawImage(0, 0, foto);
    return piena;
}

// Replaces the file whole or not at all, durably.
bool ScriviImmagine(const QString &percorso, const QImage &foto, const QByteArray &formato)
{
    QBuffer dati;
    dati.open(QIODevice::WriteOnly);
    QImageWriter scrittore(&dati, formato);
    const bool jpeg = formato == "jpg" || formato == "jpeg";
    if (jpeg)
        scrittore.setQuality(kQualitaJpeg);
    if (!scrittore.write(jpeg ? SenzaTrasparenza(foto) : foto))
        return false;
    Sostituzione file(percorso);
    return file.Apri() && file.Scrivi(dati.data()) && file.Conferma();
}

} // namespace

QString Cartella()
{
    return Cartelle::NeiDati(LayoutDati::CartellaFoto()) + QDir::separator();
}

QString Percorso(const QString &posizione)
{
    return Cartella() + LayoutDati::NomeFoto(Trim(posizione));
}

bool JpegIntero(QByteArrayView d)
{
    const auto b = [&d](qsizetype i) { return static_cast<unsigned char>(d[i]); };
    const qsizetype n = d.size();
    if (n < 4 || b(0) != 0xFF || b(1) != 0xD8)
        return false;
    qsizetype i = 2;
    while (i < n) {
        // Bytes between segments are tolerated by decoders; look for the next marker.
        if (b(i) != 0xFF) {
            ++i;
            continue;
        }
        while (i < n && b(i) == 0xFF)
            ++i;
        if (i >= n)
            return false;
        const unsigned char marcatore = b(i++);
        if (marcatore == 0xD9)
            return true;
        if (marcatore == 0x01 || (marcatore >= 0xD0 && marcatore <= 0xD7))
            continue;
        if (i + 2 > n)
            return false;
        const int lunghezza = (b(i) << 8) | b(i + 1);
        if (lunghezza < 2)
            return false;
        i += lunghezza;
        if (marcatore != 0xDA)
            continue;
        // Entropy-coded data: runs to the next marker that is neither a stuffed 0xFF nor a
        // restart marker.
        while (i + 1 < n) {
            if (b(i) == 0xFF && b(i + 1) != 0x00 && !(b(i + 1) >= 0xD0 && b(i + 1) <= 0xD7))
                break;
            i += b(i) == 0xFF ? 2 : 1;
        }
        if (i + 1 >= n)
            return false;
    }
    return false;
}

std::optional<QImage> LeggiImmagine(const QString &percorso, bool raddrizza)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray dati = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    QBuffer buffer(&dati);
    buffer.open(QIODevice::ReadOnly);
    // The name may say JPEG for a picture of another format: the content decides.
    QImageReader lettore(&buffer);
    lettore.setDecideFormatFromContent(true);
    if (raddrizza)
        lettore.setAutoTransform(true);
    if (lettore.format() == "jpeg" && !JpegIntero(dati))
        return std::nullopt;
    const QSize dimensione = lettore.size();
    if (dimensione.width() > LatoMassimo || dimensione.height() > LatoMassimo)
        lettore.setScaledSize(dimensione.scaled(LatoMassimo, LatoMassimo, Qt::KeepAspectRatio));
    // A format that is not scaled while decoding is decoded whole first: let a camera's picture
    // through (a 48-megapixel bitmap takes 192 MB).
    constexpr int kLimiteMegabyte = 512;
    lettore.setAllocationLimit(kLimiteMegabyte);
    QImage foto = lettore.read();
    if (foto.isNull())
        return std::nullopt;
    return foto;
}

std::optional<QImage> Leggi(const QString &posizione)
{
    if (!PreparaCartella())
        return std::nullopt;
    return LeggiImmagine(Percorso(posizione));
}

bool Scrivi(const QString &posizione, const QImage &foto)
{
    if (foto.isNull() || !PreparaCartella())
        return false;
    return ScriviImmagine(Percorso(posizione), foto, "jpg");
}

bool Esporta(const QString &percorso, const QImage &foto)
{
    if (foto.isNull() || percorso.isEmpty())
        return false;
    QByteArray formato = QFileInfo(percorso).suffix().toLower().toLatin1();
    if (formato.isEmpty() || !QImageWriter::supportedImageFormats().contains(formato))
        formato = "jpg";
    return ScriviImmagine(percorso, foto, formato);
}

QString AvvisoEsportazioneFallita()
{
    return u"Attenzione: il sistema non permette di salvare la foto nel file indicato.\n\r\n\r"
           u"Accertarsi di possedere i privilegi di scrittura nella cartella scelta."_s;
}

} // namespace FotoScheda

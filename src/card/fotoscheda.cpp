#include "card/fotoscheda.h"

#include "common/cartelle.h"
#include "common/sostituzione.h"
#include "common/testo.h"

#include <QBuffer>
#include <QDir>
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
    return Cartelle::NelProgramma(u"Anagrafica"_s) + QDir::separator();
}

QString Percorso(const QString &posizione)
{
    return Cartella() + u"Scheda_Dipendente_"_s + Trim(posizione) + u".jpg"_s;
}

std::optional<QImage> Leggi(const QString &posizione)
{
    if (!PreparaCartella())
        return std::nullopt;
    QImageReader lettore(Percorso(posizione));
    // The name says JPEG, but a picture stored under it in another format still shows.
    lettore.setDecideFormatFromContent(true);
    QImage foto = lettore.read();
    if (foto.isNull())
        return std::nullopt;
    return foto;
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

#include "card/fotoscheda.h"

#include "common/cartelle.h"
#include "common/testo.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace FotoScheda {

namespace {

constexpr int kQualitaJpeg = 90;

bool PreparaCartella()
{
    return QDir().mkpath(Cartella());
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

// Replaces the file whole or not at all.
bool ScriviImmagine(const QString &percorso, const QImage &foto, const QByteArray &formato)
{
    QSaveFile file(percorso);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, formato);
    const bool jpeg = formato == "jpg" || formato == "jpeg";
    if (jpeg)
        scrittore.setQuality(kQualitaJpeg);
    // A small picture sits wholly in the file's buffer, and a failure to write that buffer out
    // would only show at commit, after the old file had been replaced: push it out and check
    // every step first.
    if (!scrittore.write(jpeg ? SenzaTrasparenza(foto) : foto) || !file.flush()
        || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString Cartella()
{
    return Cartelle::NeiDati(u"Anagrafica"_s) + QDir::separator();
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

#include "card/fotoscheda.h"

#include "common/cartelle.h"
#include "common/testo.h"

#include <QDir>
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
    QSaveFile file(Percorso(posizione));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter scrittore(&file, "jpg");
    scrittore.setQuality(kQualitaJpeg);
    // A small picture sits wholly in the file's buffer, and a failure to write that buffer out
    // would only show at commit, after the old photo had been replaced: push it out and check
    // every step first.
    if (!scrittore.write(SenzaTrasparenza(foto)) || !file.flush() || file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace FotoScheda

// The one-file copy of a data folder (read under the locks, SHA-256 of every file, ZIP with
// libzip, read back and checked before the rename) against "zip -r -6" of the same folder, and
// the restore (the check before the question, then the restore with its own check) against
// "unzip -q" into an empty folder. Both run as the data dialog runs them, with its progress
// dialog.
//
//   bench_copia [--schede N] [--registri N] [--voci N] [--foto N] [--giri N] [--cartella DIR]

#include "archive/tschedadipendente.h"
#include "backup/copiasicurezza.h"
#include "common/layoutdati.h"
#include "giri.h"
#include "register/tschedalavoro.h"
#include "services/dialogoavanzamento.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Writes the whole array in one call; a failed open or a short write ends the process, so a
// half-built data folder never reaches the timed cases.
void Scrivi(const QString &percorso, const QByteArray &dati)
{
    QFile f(percorso);
    if (!f.open(QIODevice::WriteOnly) || f.write(dati) != dati.size())
        qFatal("cannot write %s", qPrintable(percorso));
}

// A photo like a webcam's: 307 × 394, some detail, as JPEG.
QByteArray Foto(int seme)
{
    QImage img(307, 394, QImage::Format_RGB32);
    // The seed is offset by one, so each photo number always gives the same lines and the same
    // JPEG bytes from run to run.
    QRandomGenerator g(quint32(seme + 1));
    QPainter p(&img);
    img.fill(QColor(200, 190, 180));
    // Three hundred random lines over the flat fill give the JPEG real detail; a plain fill would
    // compress to almost nothing and make the photos unlike real ones.
    for (int i = 0; i < 300; ++i) {
        p.setPen(QColor(int(g.bounded(256)), int(g.bounded(256)), int(g.bounded(256))));
        p.drawLine(int(g.bounded(307)), int(g.bounded(394)), int(g.bounded(307)), int(g.bounded(394)));
    }
    // Painting is ended before the image is encoded, so every line is in the saved bytes.
    p.end();
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG", 85);
    return b;
}

// Builds a data folder in the program's layout. Card i and register r share the code form, so
// register r belongs to card r while r is at most schede: for example, 1 gives "CF00000000000001".
void Prepara(const QString &dati, int schede, int registri, int voci, int foto)
{
    const QString registri_ = dati + u'/' + LayoutDati::CartellaRegistri() + u'/';
    const QString foto_ = dati + u'/' + LayoutDati::CartellaFoto() + u'/';
    QDir().mkpath(registri_);
    QDir().mkpath(foto_);
    QDir().mkpath(dati + u'/' + LayoutDati::CartellaDocumenti());
    QByteArray archivio;
    archivio.reserve(qsizetype(schede) * TSchedaDipendente::Dimensione);
    for (int i = 1; i <= schede; ++i) {
        TSchedaDipendente s;
        s.Dipendente = u"Lavoratore numero %1"_s.arg(i);
        s.CodFisc = u"CF%1"_s.arg(i, 14, 10, QChar(u'0'));
        s.Indirizzo = u"Via dei Mille %1"_s.arg(i % 300);
        s.Citta = u"Bologna"_s;
        s.Qualifica = u"Facchino"_s;
        s.Reparto = u"Magazzino"_s;
        s.Note = u"Disponibile nei fine settimana"_s;
        archivio += s.Codifica();
    }
    Scrivi(dati + u'/' + LayoutDati::Archivio(), archivio);
    for (int r = 1; r <= registri; ++r) {
        QByteArray registro;
        for (int v = 0; v < voci; ++v) {
            TSchedaLavoro l;
            // Day and month come from v, with the day never above 28, so every date is valid: v =
            // 30 gives "03/07/2026".
            l.Data = u"%1/%2/2026"_s.arg(v % 28 + 1, 2, 10, QChar(u'0')).arg(v % 12 + 1, 2, 10, QChar(u'0'));
            l.Attivita = u"Carico e scarico merci"_s;
            l.Luogo = u"Interporto"_s;
            l.Orario = u"8-12 / 14-18"_s;
            l.TotOre = QString::number(v % 9 + 1);
            registro += l.Codifica();
        }
        Scrivi(registri_ + LayoutDati::NomeRegistro(u"CF%1"_s.arg(r, 14, 10, QChar(u'0'))), registro);
    }
    for (int f = 1; f <= foto; ++f)
        Scrivi(foto_ + LayoutDati::NomeFoto(QString::number(f)), Foto(f));
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, so the progress dialogs can be made with no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int schede = int(Banco::Opzione(argc, argv, "schede", 10000));
    const int registri = int(Banco::Opzione(argc, argv, "registri", 10000));
    const int voci = int(Banco::Opzione(argc, argv, "voci", 100));
    const int foto = int(Banco::Opzione(argc, argv, "foto", 1000));
    const int giri = int(Banco::Opzione(argc, argv, "giri", 5));
    // The XXXXXX is filled in by QTemporaryDir; --cartella picks the disk to test on, and the
    // folder is removed when tmp goes out of scope.
    QTemporaryDir tmp(Banco::Testo(argc, argv, "cartella", QDir::tempPath()) + u"/bench_copia-XXXXXX"_s);
    const QString dati = tmp.filePath(u"Orvalda"_s);
    std::fprintf(stderr, "preparing %d cards, %d registers of %d entries, %d photos...\n", schede, registri,
        voci, foto);
    Prepara(dati, schede, registri, voci, foto);

    const QString copia = tmp.filePath(u"copia.zip"_s);
    const QString zip = tmp.filePath(u"zip.zip"_s);
    Banco::Giri g;
    g.Aggiungi("copia (Orvalda)", [&] {
        // Removed outside the timed part, so each round writes a new copy rather than replacing
        // one.
        QFile::remove(copia);
        return Banco::Tempo([&] {
            // The progress dialog is made and closed inside the time, as the data dialog does, so
            // its cost is counted.
            DialogoAvanzamento barra(nullptr, u"Creazione della copia di sicurezza in corso..."_s);
            const auto e = CopiaSicurezza::Crea(dati, copia, QDateTime::currentDateTime(), &barra);
            barra.Chiudi();
            if (e.stato != CopiaSicurezza::Stato::Riuscito)
                qFatal("copy failed: %s", qPrintable(e.motivo));
        });
    });
    g.Aggiungi("zip -r -6", [&] {
        QFile::remove(zip);
        return Banco::Tempo([&] {
            QProcess p;
            p.setWorkingDirectory(dati);
            // Run from inside the data folder with ".", so the archive's paths are relative, as
            // are those in the copy.
            p.start(u"zip"_s, {u"-q"_s, u"-r"_s, u"-6"_s, zip, u"."_s});
            // A wait of -1 has no timeout; a failed start, a crash or a nonzero exit code ends the
            // benchmark.
            if (!p.waitForFinished(-1) || p.exitCode() != 0)
                qFatal("zip failed");
        });
    });
    // The restores go into a folder that is made afresh before each round, outside the time.
    const QString ripristino = tmp.filePath(u"ripristino"_s);
    const QString estratto = tmp.filePath(u"estratto"_s);
    int giro = 0;
    g.Aggiungi("ripristino (Orvalda, controllo incluso)", [&] {
        // Emptied and remade before the time starts, so each restore begins from the same empty
        // parent, and the Orvalda folder inside it does not exist yet.
        QDir(ripristino).removeRecursively();
        QDir().mkpath(ripristino);
        const QString destinazione = ripristino + u"/Orvalda"_s;
        // giro grows each round, so each restore gets its own moment, one more second ahead than
        // in the round before.
        const QDateTime momento = QDateTime::currentDateTime().addSecs(++giro);
        return Banco::Tempo([&] {
            {
                DialogoAvanzamento barra(nullptr, u"Controllo della copia in corso..."_s);
                // Reads the file that the copy case writes.
                const auto c = CopiaSicurezza::Controlla(copia, &barra);
                barra.Chiudi();
                if (!c.valida)
                    qFatal("check failed: %s", qPrintable(c.motivo));
            }
            DialogoAvanzamento barra(nullptr, u"Ripristino in corso..."_s);
            const auto e = CopiaSicurezza::Ripristina(copia, destinazione, momento, &barra);
            barra.Chiudi();
            if (e.stato != CopiaSicurezza::Stato::Riuscito)
                qFatal("restore failed: %s", qPrintable(e.motivo));
        });
    });
    g.Aggiungi("unzip -q", [&] {
        // An empty target keeps unzip from finding existing files, on which it would ask before
        // overwriting.
        QDir(estratto).removeRecursively();
        QDir().mkpath(estratto);
        return Banco::Tempo([&] {
            QProcess p;
            p.start(u"unzip"_s, {u"-q"_s, zip, u"-d"_s, estratto});
            if (!p.waitForFinished(-1) || p.exitCode() != 0)
                qFatal("unzip failed");
        });
    });
    g.Esegui(giri);
    g.Stampa();
    // The sizes are those of the files left by the last round.
    std::printf("sizes: copy %lld bytes, zip %lld bytes\n", QFileInfo(copia).size(), QFileInfo(zip).size());
    g.Rapporto("copy / zip -r -6", "copia (Orvalda)", "zip -r -6", "<= 1.3");
    g.Rapporto("restore (check included) / unzip -q", "ripristino (Orvalda, controllo incluso)", "unzip -q",
        "<= 2.5");
    return 0;
}

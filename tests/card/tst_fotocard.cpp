#include "archive/archiviodipendenti.h"
#include "card/tfrmdipendenti.h"
#include "photo/dialoghifoto.h"
#include "photo/fotoscheda.h"
#include "support/ambiente.h"
#include "support/risponditorefile.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using Tipo = Messaggi::Tipo;

namespace {

const QString kAvvisoEsportazione
    = u"Attenzione: il sistema non permette di salvare la foto nel file indicato.\n\r\n\r"
      u"Accertarsi di possedere i privilegi di scrittura nella cartella scelta."_s;

// A picture that no placeholder can pass for: left half red, right half blue.
QImage Ritratto(QSize dimensione = {160, 200})
{
    QImage img(dimensione, QImage::Format_RGB32);
    img.fill(Qt::red);
    QPainter p(&img);
    p.fillRect(QRect(dimensione.width() / 2, 0, dimensione.width() / 2, dimensione.height()), Qt::blue);
    return img;
}

// Red on the left and blue on the right, as JPEG leaves them.
bool ERitratto(const QImage &img)
{
    if (img.isNull())
        return false;
    const QRgb sinistra = img.pixel(img.width() / 4, img.height() / 2);
    const QRgb destra = img.pixel(img.width() * 3 / 4, img.height() / 2);
    return qRed(sinistra) > 200 && qBlue(sinistra) < 60 && qBlue(destra) > 200 && qRed(destra) < 60;
}

TSchedaDipendente Lavoratore(int n)
{
    TSchedaDipendente s;
    s.Dipendente = u"Lavoratore %1"_s.arg(n);
    s.CodFisc = u"RSSMRA80A01H50%1U"_s.arg(n);
    s.Cel = u"3331234567"_s;
    s.Qualifica = u"Cuoco"_s;
    s.Reparto = u"Cucina"_s;
    return s;
}

} // namespace

// The photo buttons of the card, with real picture files in a temporary program folder; only the
// file dialogs are answered by the test.
class TstFotoCard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AmbienteProva> m_amb;
    std::unique_ptr<TfrmDipendenti> m_card;
    std::optional<RisponditoreFile> m_file;

    template<typename T = QWidget>
    T *W(const QString &nome) const
    {
        T *w = m_card->findChild<T *>(nome);
        if (!w)
            qFatal("missing control %s", qPrintable(nome));
        return w;
    }
    void Clic(const QString &nome) { QTest::mouseClick(W<QAbstractButton>(nome), Qt::LeftButton); }
    QString Archivio() const { return m_amb->percorso(u"Archivio_Dipendenti.pro"_s); }

    void Riempi(int quante)
    {
        ArchivioDipendenti archivio(Archivio());
        for (int i = 1; i <= quante; ++i)
            QCOMPARE(archivio.AggiungiScheda(Lavoratore(i)), std::optional<int>(i));
    }

    // Chooses `percorso` in the next dialog ("" = Annulla).
    void Rispondi(const QString &percorso) { m_file->risposte.append(percorso); }

    QString FileImmagine(const QString &nome, const QImage &img, const char *formato)
    {
        const QString p = m_amb->percorso(nome);
        if (!img.save(p, formato))
            qFatal("cannot write %s", qPrintable(p));
        return p;
    }

    QImage Segnaposto() const { return W<QLabel>(u"imgBianco"_s)->pixmap().toImage(); }
    static QImage Letta(const QString &percorso) { return QImageReader(percorso).read(); }

    QByteArray Contenuto(const QString &percorso) const
    {
        QFile f(percorso);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The first two thirds of a JPEG of `img`: a file cut short on its way from a camera.
    static QByteArray Troncato(const QImage &img)
    {
        QByteArray jpeg;
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        if (!img.save(&b, "JPG"))
            qFatal("cannot encode");
        return jpeg.left(jpeg.size() * 2 / 3);
    }

    void Carica(const QString &percorso)
    {
        Rispondi(percorso);
        Clic(u"btnCaricaFoto"_s);
    }

private slots:
    void init()
    {
        m_amb = std::make_unique<AmbienteProva>();
        m_file.emplace();
        m_card = std::make_unique<TfrmDipendenti>();
        m_card->resize(1016, 713);
        m_card->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_card.get()));
    }

    void cleanup()
    {
        m_card.reset();
        m_file.reset();
        m_amb.reset();
    }

    void buttonsEnabled()
    {
        for (const char *nome : {"btnCaricaFoto", "btnSalvaFoto", "btnCancFoto"})
            QVERIFY2(W<QAbstractButton>(QString::fromLatin1(nome))->isEnabled(), nome);
    }

    // The open dialog as the card asks for it.
    void loadDialogRequest()
    {
        Clic(u"btnCaricaFoto"_s);
        QCOMPARE(m_file->richieste.size(), 1);
        const DialoghiFile::Richiesta &r = m_file->richieste.constFirst();
        QCOMPARE(r.tipo, DialoghiFile::Tipo::Apri);
        QCOMPARE(r.titolo, u"Selezionare un file di immagine in formato Jpeg o Bitmap."_s);
        QCOMPARE(r.tipiFile.size(), 2);
        QCOMPARE(r.tipiFile[0].descrizione, u"Immagine JPEG (*.jpg; *.jpeg)"_s);
        QCOMPARE(r.tipiFile[0].modelli, (QStringList {u"*.jpg"_s, u"*.jpeg"_s}));
        QCOMPARE(r.tipiFile[1].descrizione, u"Immagine Bitmap (*.bmp)"_s);
        QCOMPARE(r.tipiFile[1].modelli, QStringList {u"*.bmp"_s});
    }

    // What the card shows after loading each kind of file; cancelling changes nothing.
    void load_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QByteArray>("formato");
        QTest::addColumn<bool>("ritratto");
        QTest::newRow("bitmap") << u"r.bmp"_s << QByteArray("BMP") << true;
        QTest::newRow("jpeg") << u"r.jpg"_s << QByteArray("JPG") << true;
        QTest::newRow("jpeg, long extension") << u"r.jpeg"_s << QByteArray("JPG") << true;
        QTest::newRow("bitmap named .jpg") << u"b.jpg"_s << QByteArray("BMP") << true;
        QTest::newRow("not a picture") << u"rotto.jpg"_s << QByteArray() << false;
        QTest::newRow("missing file") << u"manca.jpg"_s << QByteArray("-") << false;
        // Qt decodes the first part and leaves the rest grey, which a save would store.
        QTest::newRow("jpeg, progressive") << u"p.jpg"_s << QByteArray("progressive") << true;
        QTest::newRow("jpeg cut short") << u"tronca.jpg"_s << QByteArray("cut") << false;
    }
    void load()
    {
        QFETCH(QString, nome);
        QFETCH(QByteArray, formato);
        QFETCH(bool, ritratto);
        // A picture on the card first, to see what replaces it.
        Carica(FileImmagine(u"prima.png"_s, Ritratto({50, 50}).mirrored(true, false), "PNG"));
        QCOMPARE(m_card->Foto().size(), QSize(50, 50));

        QString percorso = m_amb->percorso(nome);
        if (formato.isEmpty()) {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("questa non è una foto");
        } else if (formato == "cut") {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Troncato(Ritratto()));
        } else if (formato == "progressive") {
            QImageWriter w(percorso, "jpeg");
            w.setProgressiveScanWrite(true);
            QVERIFY(w.write(Ritratto()));
        } else if (formato != "-") {
            FileImmagine(nome, Ritratto(), formato.constData());
        }
        Carica(percorso);
        if (ritratto) {
            QCOMPARE(m_card->Foto().size(), QSize(160, 200));
            QVERIFY(ERitratto(m_card->Foto()));
        } else {
            QCOMPARE(m_card->Foto(), Segnaposto());
        }
        // The area shows it scaled to fit, proportions kept.
        QCOMPARE(W<QLabel>(u"imgFoto"_s)->pixmap().size(), ritratto ? QSize(307, 383) : QSize(307, 394));
        QVERIFY(m_amb->messaggi.isEmpty());
        // Nothing on disk until the card is saved.
        QVERIFY(!QFileInfo::exists(FotoScheda::Percorso(u"1"_s)));

        const QImage prima = m_card->Foto();
        Carica(QString());
        QCOMPARE(m_card->Foto(), prima);
    }

    // A bitmap loaded onto a new card is the card's JPEG photo file once the card is saved, and
    // comes back with the card.
    void loadedBitmapSavedAsJpeg()
    {
        QTest::keyClicks(W<QLineEdit>(u"txtDipendente"_s), u"Verdi Luca"_s);
        QTest::keyClicks(W<QLineEdit>(u"txtCodFisc"_s), u"VRDLCU80A01H501U"_s);
        QTest::keyClicks(W<QLineEdit>(u"txtCel"_s), u"3331234567"_s);
        QTest::keyClicks(W<QLineEdit>(u"txtQualifica"_s), u"Cuoco"_s);
        QTest::keyClicks(W<QLineEdit>(u"txtReparto"_s), u"Cucina"_s);
        Carica(FileImmagine(u"ritratto.bmp"_s, Ritratto(), "BMP"));
        Clic(u"cmdSalva"_s);
        QCOMPARE(m_amb->ultimoMessaggio(),
            (QPair<Tipo, QString> {
                Tipo::Informazione, u"La scheda corrente è stata inserita in archivio."_s}));
        QImageReader foto(FotoScheda::Percorso(u"1"_s));
        QCOMPARE(foto.format(), QByteArray("jpeg"));
        QCOMPARE(foto.size(), QSize(160, 200));
        QVERIFY(ERitratto(foto.read()));

        Clic(u"cmdNuovo"_s);
        QCOMPARE(m_card->Foto(), Segnaposto());
        Clic(u"cmdPrimo"_s);
        QCOMPARE(m_card->Foto().size(), QSize(160, 200));
        QVERIFY(ERitratto(m_card->Foto()));
    }

    // Removing the photo changes nothing on disk until the card is saved: saved, the placeholder
    // is the photo; paged away from, the stored photo stays.
    void removeThenSaveOrPageAway_data()
    {
        QTest::addColumn<bool>("salva");
        QTest::newRow("save") << true;
        QTest::newRow("page away") << false;
    }
    void removeThenSaveOrPageAway()
    {
        QFETCH(bool, salva);
        Riempi(2);
        QVERIFY(FotoScheda::Scrivi(u"1"_s, Ritratto()));
        const QByteArray originale = Contenuto(FotoScheda::Percorso(u"1"_s));
        Clic(u"cmdPrimo"_s);
        QVERIFY(ERitratto(m_card->Foto()));
        Clic(u"btnCancFoto"_s);
        QCOMPARE(m_card->Foto(), Segnaposto());
        QCOMPARE(Contenuto(FotoScheda::Percorso(u"1"_s)), originale);
        if (salva) {
            Clic(u"cmdSalva"_s);
            const QImage scritta = Letta(FotoScheda::Percorso(u"1"_s));
            QCOMPARE(scritta.size(), QSize(307, 394));
            QVERIFY(!ERitratto(scritta));
        } else {
            Clic(u"cmdAvanti"_s);
            Clic(u"cmdIndietro"_s);
            QCOMPARE(Contenuto(FotoScheda::Percorso(u"1"_s)), originale);
            QVERIFY(ERitratto(m_card->Foto()));
        }
    }

    // A stored photo the card shows scaled down (48 megapixels, more than Qt decodes by default)
    // or cannot show (cut short) is left as it is when the card is saved unchanged; changed, it
    // is written again.
    void storedPhotoKeptAtSave_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QSize>("mostrata");
        QTest::newRow("48 megapixels") << u"grande"_s << QSize(4000, 3000);
        QTest::newRow("cut short") << u"tronca"_s << QSize();
    }
    void storedPhotoKeptAtSave()
    {
        QFETCH(QString, caso);
        QFETCH(QSize, mostrata);
        Riempi(1);
        QVERIFY(QDir().mkpath(FotoScheda::Cartella()));
        const QString percorso = FotoScheda::Percorso(u"1"_s);
        if (caso == u"grande"_s) {
            QImage grande(8000, 6000, QImage::Format_RGB888);
            grande.fill(Qt::red);
            QPainter(&grande).fillRect(4000, 0, 4000, 6000, Qt::blue);
            QVERIFY(grande.save(percorso, "JPG", 50));
        } else {
            QFile f(percorso);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Troncato(Ritratto()));
        }
        const QByteArray originale = Contenuto(percorso);

        Clic(u"cmdPrimo"_s);
        if (mostrata.isValid()) {
            QCOMPARE(m_card->Foto().size(), mostrata);
            QVERIFY(ERitratto(m_card->Foto()));
        } else {
            QCOMPARE(m_card->Foto(), Segnaposto());
        }
        W<QLineEdit>(u"txtNote"_s)->setText(u"Nota cambiata"_s);
        Clic(u"cmdSalva"_s);
        QCOMPARE(m_amb->ultimoMessaggio().first, Tipo::Informazione);
        QCOMPARE(ArchivioDipendenti(Archivio()).LeggiScheda(1)->Note, u"Nota cambiata"_s);
        QVERIFY(Contenuto(percorso) == originale);

        // Once the user puts another picture there, the save writes it.
        Carica(FileImmagine(u"nuova.bmp"_s, Ritratto({60, 80}), "BMP"));
        Clic(u"cmdSalva"_s);
        QCOMPARE(QImageReader(percorso).size(), QSize(60, 80));
    }

    // A duplicate starts with the placeholder; a picture loaded onto it becomes the photo of its
    // new position, and the card it came from keeps its own.
    void duplicateGetsItsOwnPhoto()
    {
        Riempi(1);
        QVERIFY(FotoScheda::Scrivi(u"1"_s, Ritratto({90, 90})));
        const QByteArray originale = Contenuto(FotoScheda::Percorso(u"1"_s));
        Clic(u"cmdPrimo"_s);
        Clic(u"cmdDuplica"_s);
        QCOMPARE(m_card->Foto(), Segnaposto());
        Carica(FileImmagine(u"altro.bmp"_s, Ritratto({120, 60}), "BMP"));
        Clic(u"cmdSalva"_s);
        QCOMPARE(m_card->Posizione(), u"2"_s);
        QCOMPARE(QImageReader(FotoScheda::Percorso(u"2"_s)).size(), QSize(120, 60));
        QCOMPARE(Contenuto(FotoScheda::Percorso(u"1"_s)), originale);
    }

    // The export asks with the card's save dialog and writes a JPEG an image viewer opens; a
    // name typed without an extension gets ".jpg".
    void exportToJpeg_data()
    {
        QTest::addColumn<QString>("scelto");
        QTest::addColumn<QString>("scritto");
        QTest::addColumn<QByteArray>("formato");
        QTest::newRow("proposed name") << u"Foto.jpg"_s << u"Foto.jpg"_s << QByteArray("jpeg");
        QTest::newRow("no extension") << u"ritratto"_s << u"ritratto.jpg"_s << QByteArray("jpeg");
        QTest::newRow("upper-case extension") << u"R.JPG"_s << u"R.JPG"_s << QByteArray("jpeg");
        QTest::newRow("bitmap by its extension") << u"r.bmp"_s << u"r.bmp"_s << QByteArray("bmp");
        QTest::newRow("unknown extension") << u"foto.lavoro"_s << u"foto.lavoro"_s << QByteArray("jpeg");
    }
    void exportToJpeg()
    {
        QFETCH(QString, scelto);
        QFETCH(QString, scritto);
        QFETCH(QByteArray, formato);
        Carica(FileImmagine(u"sorgente.bmp"_s, Ritratto(), "BMP"));
        m_file->richieste.clear();
        Rispondi(m_amb->percorso(scelto));
        Clic(u"btnSalvaFoto"_s);

        QCOMPARE(m_file->richieste.size(), 1);
        const DialoghiFile::Richiesta &r = m_file->richieste.constFirst();
        QCOMPARE(r.tipo, DialoghiFile::Tipo::Salva);
        QCOMPARE(r.titolo, u"Selezionare la cartella in cui si desidera salvare il file Jpeg."_s);
        QCOMPARE(r.tipiFile.size(), 1);
        QCOMPARE(r.tipiFile[0].descrizione, u"File Jpeg (*.jpg)"_s);
        QCOMPARE(r.tipiFile[0].modelli, QStringList {u"*.jpg"_s});
        QCOMPARE(r.nomeProposto, u"Foto.jpg"_s);
        QVERIFY(r.chiediSovrascrittura);

        QImageReader foto(m_amb->percorso(scritto));
        QCOMPARE(foto.format(), formato);
        QCOMPARE(foto.size(), QSize(160, 200));
        QVERIFY(ERitratto(foto.read()));
        QVERIFY(m_amb->messaggi.isEmpty());
        QVERIFY(ERitratto(m_card->Foto()));
    }

    // An existing file is replaced only after Sì.
    void exportOverwrite_data()
    {
        QTest::addColumn<bool>("risposta");
        QTest::newRow("Sì") << true;
        QTest::newRow("No, then Annulla") << false;
    }
    void exportOverwrite()
    {
        QFETCH(bool, risposta);
        const QString destinazione = m_amb->percorso(u"Foto.jpg"_s);
        QFile vecchio(destinazione);
        QVERIFY(vecchio.open(QIODevice::WriteOnly));
        vecchio.write("vecchio");
        vecchio.close();
        Carica(FileImmagine(u"sorgente.bmp"_s, Ritratto(), "BMP"));
        m_file->richieste.clear();
        m_amb->risposteConferma = {risposta};
        Rispondi(destinazione);
        Rispondi(QString());
        Clic(u"btnSalvaFoto"_s);
        QCOMPARE(m_amb->messaggi,
            (QList<QPair<Tipo, QString>> {{Tipo::Conferma,
                u"Attenzione: il file \"Foto.jpg\" esiste già.\r\n\r\nSi vuole sovrascrivere il file esistente?"_s}}));
        QCOMPARE(m_file->richieste.size(), risposta ? 1 : 2);
        if (risposta)
            QVERIFY(ERitratto(Letta(destinazione)));
        else
            QCOMPARE(Contenuto(destinazione), QByteArray("vecchio"));
    }

    void exportCancelled()
    {
        Clic(u"btnSalvaFoto"_s);
        QCOMPARE(m_file->richieste.size(), 1);
        QVERIFY(m_amb->messaggi.isEmpty());
        QCOMPARE(QDir(m_amb->cartella()).entryList(QDir::Files), QStringList {});
    }

    // An export that cannot be written warns and keeps the picture on the card, so the next save
    // stores the real photo and not the placeholder.
    void exportFailureKeepsPicture_data()
    {
        QTest::addColumn<QString>("destinazione");
        QTest::newRow("folder that is a file") << u"unfile/Foto.jpg"_s;
        QTest::newRow("name that is a folder") << u"cartella.jpg"_s;
    }
    void exportFailureKeepsPicture()
    {
        QFETCH(QString, destinazione);
        QFile unFile(m_amb->percorso(u"unfile"_s));
        QVERIFY(unFile.open(QIODevice::WriteOnly));
        unFile.close();
        QVERIFY(QDir(m_amb->cartella()).mkdir(u"cartella.jpg"_s));
        Riempi(1);
        Clic(u"cmdPrimo"_s);
        Carica(FileImmagine(u"sorgente.bmp"_s, Ritratto(), "BMP"));
        m_amb->risposteConferma = {true};
        Rispondi(m_amb->percorso(destinazione));
        Clic(u"btnSalvaFoto"_s);
        QCOMPARE(m_amb->ultimoMessaggio(), (QPair<Tipo, QString> {Tipo::Avviso, kAvvisoEsportazione}));
        QVERIFY(ERitratto(m_card->Foto()));
        QVERIFY(ERitratto(W<QLabel>(u"imgFoto"_s)->pixmap().toImage()));
        QVERIFY(QFileInfo(m_amb->percorso(u"cartella.jpg"_s)).isDir());

        Clic(u"cmdSalva"_s);
        QVERIFY(ERitratto(Letta(FotoScheda::Percorso(u"1"_s))));
    }
};

QTEST_MAIN(TstFotoCard)
#include "tst_fotocard.moc"
